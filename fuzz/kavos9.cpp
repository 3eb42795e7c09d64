// Loads untrusted S-record text and finishes the module, as kavos9 does.
#include "os9_module.h"
#include "s19_loader.h"

#include <cstdint>
#include <cstdio>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    std::FILE *f = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (!f)
        return 0;
    auto image = std::make_unique<ModuleImage>();
    if (load_s19(f, *image).empty())
        (void)finish_module(*image);
    std::fclose(f);
    return 0;
}
