// Times weavix splitting a 100 MB file into 4 pieces.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves this declaration to the program; the child is started with the same environment.
extern char **environ;

int main(int argc, char **argv) {
    namespace fs = std::filesystem;
    const std::string program = argc > 1 ? argv[1] : WEAVIX_PROGRAM;
    // The size argument counts units of 1,048,576 bytes, so the default 100 becomes 104,857,600.
    const std::size_t total = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100) << 20;
    const fs::path dir = fs::temp_directory_path() / "weavix_bench";
    fs::create_directories(dir);
    const std::string input = (dir / "in.bin").string();
    {
        // Blocks of 65,536 bytes divide such a total evenly, 16 to a unit, so the loop below
        // writes exactly `total` bytes, which the final comparison relies on.
        std::vector<char> block(1 << 16);
        for (std::size_t i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>(i * 7);
        // The enclosing braces close this stream, flushing the file before the child reads it.
        std::ofstream out(input, std::ios::binary);
        for (std::size_t written = 0; written < total; written += block.size())
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    const std::string pattern = (dir / "piece.bin").string();
    // The list must end in a null pointer, and it points into strings that have to outlive the
    // spawn call.
    std::vector<char *> args = {const_cast<char *>(program.c_str()),
                                const_cast<char *>("-q"),
                                const_cast<char *>("-4"),
                                const_cast<char *>(input.c_str()),
                                const_cast<char *>(pattern.c_str()),
                                nullptr};
    // The time covers process start to exit, but not creating the input.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::uintmax_t pieces = 0;
    // The pattern piece.bin yields piece0.bin to piece3.bin; file_size throws when one is missing.
    for (int i = 0; i < 4; ++i)
        pieces += fs::file_size(dir / ("piece" + std::to_string(i) + ".bin"));
    fs::remove_all(dir);
    std::printf("weavix -4: %zu MB in %.3f s (%.0f MB/s), pieces %ju bytes, status %d\n",
                total >> 20, seconds, static_cast<double>(total >> 20) / seconds, pieces,
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return pieces == total ? 0 : 1;
}
