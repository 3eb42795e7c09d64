// The match search done the slow, obvious way: every distance from 1 to 4096 at every position.
// The fast compressor must write exactly the same bytes.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::uint8_t> dzip_exhaustive(const std::vector<std::uint8_t> &input);
