// Times tee on a 100 MB stream fed through a pipe in 64 KB writes, screen to /dev/null.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

int main(int argc, char **argv) {
    const std::string program = argc > 1 ? argv[1] : TEE_PROGRAM;
    // The argument counts megabytes. After the shift the total is a multiple of 1 MB, and so of
    // the 64 KB block, which lets the loop below send exactly that many bytes.
    const std::size_t total = (argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100) << 20;
    const std::string log = (std::filesystem::temp_directory_path() / "tee_bench.log").string();

    int to_tee[2];
    if (pipe(to_tee) != 0)
        return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_tee[0], 0);
    // The child must not keep the writing end, or its own copy would hold the pipe open and tee
    // would wait for more input without end.
    posix_spawn_file_actions_addclose(&actions, to_tee[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01 /* O_WRONLY */, 0);
    std::vector<char *> args = {const_cast<char *>(program.c_str()),
                                const_cast<char *>(log.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ) != 0)
        return 1;
    close(to_tee[0]);
    std::vector<char> block(1 << 16, 'x');
    for (std::size_t i = 0; i < block.size(); i += 80)
        block[i] = '\n';
    for (std::size_t sent = 0; sent < total; sent += block.size())
        if (write(to_tee[1], block.data(), block.size()) < 0)
            return 1;
    // This close ends tee's input, so it must come before waitpid().
    close(to_tee[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The clock stops after tee has exited, so the time includes starting the process and emptying
    // the pipe.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto size = std::filesystem::file_size(log);
    std::filesystem::remove(log);
    std::printf("tee: %zu MB in %.3f s (%.0f MB/s), file %ju bytes, status %d\n", total >> 20,
                seconds, static_cast<double>(total >> 20) / seconds,
                static_cast<std::uintmax_t>(size), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    // The result depends on the size of the file; tee's own status is just printed.
    return size == total ? 0 : 1;
}
