// The upload protocol: after the greeting, the header and then each stored bank, each answered by
// one sync byte from the cartridge (0 for the header, k for bank k).
#pragma once

#include "zmk_image.h"

#include <string>
#include <vector>

enum class UploadResult {
    done,
    no_connection, // no device opened, configured and answered the greeting
    failed,        // the link was up but a sync was missing or wrong, or the device stalled
};

// Opens the link on the first of `device_paths` that opens, uploads `image` (prepared with
// status ok), prints progress and failures on standard output and closes the link.
UploadResult upload_cart_image(const PreparedImage &image,
                               const std::vector<std::string> &device_paths);
