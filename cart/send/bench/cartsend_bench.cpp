// Times whole cartsend runs for 256 KB images against the simulated cartridge on a
// pseudo-terminal, where there is no line speed to wait for: what is measured is the program's
// own overhead (preparation, greeting, sends and sync waits). For scale it prints the time the
// same bytes take on the real line at 921,600 baud, 10 bits per byte.
#include "sim_cartridge.h"
#include "zmk_image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; passing it to posix_spawn gives cartsend the
// benchmark's own environment.
extern char **environ;

namespace {

using clock_type = std::chrono::steady_clock;

// The state wraps modulo 2^32, and the top byte is taken because the low bits of such a generator
// repeat after short periods. The same seed gives the same bytes, so runs stay comparable.
std::vector<std::uint8_t> random_image(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed;
    for (auto &b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// Code-like text, zero runs and noise, so that every bank compresses.
std::vector<std::uint8_t> mixed_image(std::size_t size) {
    const std::string text = "LDA #$20\tSTA <$40\tJSR PRINT\tBNE LOOP\tRTS\n";
    std::vector<std::uint8_t> bytes;
    std::uint32_t block = 0;
    while (bytes.size() < size) {
        if (block % 3 == 0) {
            // The line is 41 bytes, so this block adds 1640; with 700 zeros and 900 noise bytes a
            // cycle is 3240 bytes, and a 32 KB bank spans about ten of them.
            for (int i = 0; i < 40; ++i)
                bytes.insert(bytes.end(), text.begin(), text.end());
        } else if (block % 3 == 1) {
            bytes.insert(bytes.end(), 700, 0);
        } else {
            // Seeding with the block number gives each noise block its own sequence instead of a
            // repeat of the previous one.
            auto noise = random_image(900, block);
            bytes.insert(bytes.end(), noise.begin(), noise.end());
        }
        ++block;
    }
    // Blocks are added whole, so the last one usually overshoots and is cut here to the exact
    // size.
    bytes.resize(size);
    return bytes;
}

void write_image(const std::string &path, const std::vector<std::uint8_t> &bytes) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// Runs cartsend once against a fresh simulated cartridge; returns seconds, or -1 on failure.
double timed_upload(const std::string &image_path, std::size_t expected_bytes) {
    SimulatedCartridge cart(CartridgeScript{});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null, so its bank lines do not mix with the
    // results; its standard error stays visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes non-const argument pointers, hence the local strings, which must outlive
    // the call. Type 0 has to match the type used in `measure`, or the expected size could differ.
    std::string program = KAV_PROG_CARTSEND, type = "0";
    std::string device = cart.device(), image = image_path;
    char *argv[] = {program.data(), type.data(), image.data(), device.data(), nullptr};
    const auto start = clock_type::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    // Taken right after the child is reaped: process start is included, collecting the cartridge's
    // log is not.
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    const CartridgeLog log = cart.finish();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || log.upload.size() != expected_bytes)
        return -1;
    return seconds;
}

// Times the preparation alone, in this process. `bytes` is copied into the by-value parameter, so
// that copy is part of the result.
double prepare_seconds(const std::vector<std::uint8_t> &bytes) {
    const auto start = clock_type::now();
    PreparedImage image = prepare_cart_bytes(bytes, 0, "bench", CartTool::send);
    const double seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    if (image.status != PrepareStatus::ok)
        return -1;
    return seconds;
}

void measure(const char *name, const std::vector<std::uint8_t> &bytes, int runs) {
    // mkdtemp overwrites the X characters in place, so this must be a writable array, not a
    // pointer to a literal.
    char dir_template[] = "/tmp/cartsend_bench.XXXXXX";
    if (!mkdtemp(dir_template)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::string image_path = std::string(dir_template) + "/rom.bin";
    write_image(image_path, bytes);

    // Prepared once outside the timing to learn how many bytes a complete upload has: the header
    // plus the stored banks.
    const PreparedImage prepared = prepare_cart_bytes(bytes, 0, "bench", CartTool::send);
    const std::size_t sent_bytes = zmk_file_bytes(prepared).size();

    std::vector<double> whole, preparation;
    for (int i = 0; i < runs; ++i) {
        whole.push_back(timed_upload(image_path, sent_bytes));
        preparation.push_back(prepare_seconds(bytes));
    }
    // The image goes first because rmdir removes only an empty directory.
    std::remove(image_path.c_str());
    rmdir(dir_template);
    // Exact comparison works because a failed run returns this very constant. One failure discards
    // the whole measurement.
    if (std::find(whole.begin(), whole.end(), -1.0) != whole.end()) {
        std::printf("%-8s FAILED: an upload did not complete\n", name);
        return;
    }
    std::sort(whole.begin(), whole.end());
    std::sort(preparation.begin(), preparation.end());
    // Eight raw banks would make 8 + 48 + 262144 = 262200 bytes, or about 2.85 s.
    const double line_seconds = static_cast<double>(sent_bytes) * 10.0 / 921600.0;
    std::printf("%-8s %2zu banks %7zu bytes sent | cartsend run: min %6.3f s  median %6.3f s | "
                "of which preparation %6.3f s | at 921,600 baud %5.2f s\n",
                name, prepared.banks.size(), sent_bytes, whole.front(), whole[whole.size() / 2],
                preparation[preparation.size() / 2], line_seconds);
}

} // namespace

int main(int argc, char **argv) {
    // atoi gives 0 for text that is not a number; at least one run is needed because `measure`
    // reads the first and middle elements. With five runs the median is index 2; with an even
    // count it is the upper of the middle two.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    measure("random", random_image(262144, 1), runs);
    measure("mixed", mixed_image(262144), runs);
    return 0;
}
