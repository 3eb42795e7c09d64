// Assembles untrusted source text through all three passes, as kavasm does, with the listing,
// object and symbol files written beside it in a private directory. The first byte picks options.
// Include files are confined to that directory: a name reaching outside it (a device that never
// ends, a file of the host) is refused like a file that cannot be opened. Expansions stop after
// fewer lines than in kavasm.
#include "driver.h"
#include "expansions.h"
#include "source_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

std::filesystem::path work_dir;

bool inside_work_dir(const std::string &path) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec))
        return false;
    const std::string dir = work_dir.string() + "/";
    return real.string().compare(0, dir.size(), dir) == 0;
}

void write_bytes(const std::filesystem::path &path, const std::uint8_t *data, std::size_t size) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    char pattern[] = "/tmp/kavasm_fuzz_XXXXXX";
    if (!mkdtemp(pattern))
        std::abort();
    work_dir = std::filesystem::canonical(pattern);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(work_dir, ec);
    });
    // Something for ".include" to find.
    static const char include_text[] = "inc_label: .byte 1,2,3\n .if 1\n .endif\n";
    write_bytes(work_dir / "inc.asm", reinterpret_cast<const std::uint8_t *>(include_text),
                sizeof include_text - 1);
    include_filter = inside_work_dir;
    // Expansions that multiply without end stop after this many lines instead of a million:
    // the same code path, without listings of tens of megabytes.
    expanded_lines_limit = 20000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    static const char *radix_options[] = {"x", "q", "d", "x"};
    const std::uint8_t pick = data[0];
    std::string options = std::string("-los") + radix_options[pick & 3];
    if (pick & 0x04)
        options += "c";
    if (pick & 0x08)
        options += "j";
    if (pick & 0x10)
        options += "y";
    if (pick & 0x20)
        options += "z";
    if (pick & 0x40)
        options += "ga";
    if (pick & 0x80)
        options += "bf";

    const std::filesystem::path source = work_dir / "prog.asm";
    write_bytes(source, data + 1, size - 1);
    std::string program = "kavasm";
    std::string name = source.string();
    std::vector<char *> argv = {program.data(), options.data(), name.data(), nullptr};
    const int status = run_assembler(3, argv.data());
    if (status != 0 && status != 2 && status != 3)
        std::abort();
    return 0;
}
