// tee run as a user runs it: what reaches the screen and the file, modes and statuses.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace kav_test;

namespace {

// Must match the program's help text to the character; tee prints it on standard output and exits
// with status 1.
const std::string HELP = "TEE version 3.2\n\nUsage:\n  <command> | kavtee <filename> [/A]\n\n"
                         "  Splits output such that it goes to both <filename> and the screen.\n"
                         "  /A appends to the file\n";

RunResult run_tee(const TempDir &dir, const std::vector<std::string> &args,
                  const std::string &input) {
    RunOptions options;
    options.cwd = dir.path;
    options.input = input;
    return run_program(KAV_PROG_TEE, args, options);
}

} // namespace

TEST(Tee, CopiesToScreenAndFile) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        std::string input;
        std::string file;      // the file the copy goes to
        std::string before;    // its contents before the run
        std::string after;     // and after
        std::string untouched; // a file named on the command line that must stay as it was
    };
    // The length is given because the text holds a NUL, which would otherwise end it after one
    // byte.
    const std::string binary("a\0b\r\n\xff\x01", 7);
    // An empty before means that the file does not exist when tee starts. Where the second name is
    // not the /A switch, the first file is truncated and the second is not opened. The 1 MB input
    // is sixteen times tee's 64 KB buffer, so it takes several reads and writes.
    const Case cases[] = {
        {"new file", {"log.txt"}, "abc\n", "log.txt", "", "abc\n", ""},
        {"truncates", {"log.txt"}, "abc\n", "log.txt", "old text\n", "abc\n", ""},
        {"empty input truncates", {"log.txt"}, "", "log.txt", "old text\n", "", ""},
        {"/A first appends", {"/A", "log.txt"}, "new\n", "log.txt", "old\n", "old\nnew\n", ""},
        {"/a last appends", {"log.txt", "/a"}, "new\n", "log.txt", "old\n", "old\nnew\n", ""},
        {"/a appends to a new file", {"log.txt", "/a"}, "new\n", "log.txt", "", "new\n", ""},
        {"second name ignored", {"log.txt", "extra"}, "x", "log.txt", "old", "x", "extra"},
        {"bytes pass unchanged", {"log.txt"}, binary, "log.txt", "", binary, ""},
        {"large input",
         {"log.txt"},
         std::string(1 << 20, 'z'),
         "log.txt",
         "",
         std::string(1 << 20, 'z'),
         ""},
    };
    for (const Case &c : cases) {
        TempDir dir;
        if (!c.before.empty())
            write_file(dir / c.file, c.before);
        if (!c.untouched.empty())
            write_file(dir / c.untouched, "keep");
        RunResult r = run_tee(dir, c.args, c.input);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, c.input) << c.what;
        EXPECT_EQ(r.err, "") << c.what;
        EXPECT_EQ(read_file(dir / c.file), c.after) << c.what;
        if (!c.untouched.empty()) {
            EXPECT_EQ(read_file(dir / c.untouched), "keep") << c.what;
        }
    }
}

TEST(Tee, HelpAndUnopenableFile) {
    struct Case {
        const char *what;
        std::vector<std::string> args;
        int status;
        std::string out;
        bool error_message;
    };
    // Both kinds of failure come before any input is read: a wrong number of arguments gives the
    // help text and status 1, an unopenable file gives a message and status 2. No file may be left
    // behind in either case.
    const Case cases[] = {
        {"no argument", {}, 1, HELP, false},
        {"three names", {"a", "b", "c"}, 1, HELP, false},
        {"missing directory", {"no/dir/log.txt"}, 2, "", true},
        {"missing directory, append", {"/a", "no/dir/log.txt"}, 2, "", true},
    };
    for (const Case &c : cases) {
        TempDir dir;
        RunResult r = run_tee(dir, c.args, "input that must not be copied\n");
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        if (c.error_message) {
            // The reason after the name comes from strerror(), so just the fixed start is
            // compared.
            EXPECT_TRUE(r.err.starts_with("kavtee: cannot open no/dir/log.txt: ")) << r.err;
        } else {
            EXPECT_EQ(r.err, "") << c.what;
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << c.what;
    }
}

TEST(Tee, NewFilesAreReadableByEveryoneWritableByTheOwner) {
    TempDir dir;
    // tee inherits this mask. It asks for mode 0644, and 022 removes write permission for group
    // and others, which 0644 does not grant, so 0644 remains whatever mask the tests were started
    // with.
    const mode_t old_mask = umask(022);
    RunResult r = run_tee(dir, {"log.txt"}, "x");
    // Restored before the ASSERT, which could leave the test and let the changed mask reach later
    // ones.
    umask(old_mask);
    ASSERT_EQ(r.status, 0);
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(dir / "log.txt").permissions() & perms::all,
              perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
}

// The screen must show what has arrived while the writer is still going: each piece is
// written to tee's input and must come out on its output before anything more is sent.
TEST(Tee, ForwardsEachPieceAsSoonAsItArrives) {
    TempDir dir;
    int to_tee[2], from_tee[2];
    ASSERT_EQ(pipe(to_tee), 0);
    ASSERT_EQ(pipe(from_tee), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_tee[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_tee[1], 1);
    // tee must not hold the writing end of its own input, or it would not see that input end.
    posix_spawn_file_actions_addclose(&actions, to_tee[1]);
    posix_spawn_file_actions_addclose(&actions, from_tee[0]);
    const std::string log = (dir / "log.txt").string();
    std::string program = KAV_PROG_TEE;
    char *argv[] = {program.data(), const_cast<char *>(log.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(to_tee[0]);
    // With the parent's copy gone, tee is the sole writer, so the read after the last piece can
    // return 0 once tee exits.
    close(from_tee[1]);

    std::string screen;
    for (const std::string piece : {"a", "bc", "line\n", "x"}) {
        ASSERT_EQ(write(to_tee[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        std::string got;
        // A pipe may deliver a piece in parts, so reading goes on until as many bytes have come as
        // were sent.
        while (got.size() < piece.size()) {
            pollfd p{from_tee[0], POLLIN, 0};
            // poll() returns 0 after five seconds of silence, which fails the test where a plain
            // read() would hang.
            ASSERT_EQ(poll(&p, 1, 5000), 1) << "nothing shown after \"" << piece << "\"";
            char buffer[64];
            const ssize_t n = read(from_tee[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            got.append(buffer, static_cast<std::size_t>(n));
        }
        EXPECT_EQ(got, piece);
        screen += got;
    }
    // Ends tee's input. tee then closes its file and exits, and the checks below rely on that.
    close(to_tee[1]);
    char rest[16];
    EXPECT_EQ(read(from_tee[0], rest, sizeof rest), 0); // nothing repeated after the end
    close(from_tee[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(screen, "abcline\nx");
    EXPECT_EQ(read_file(dir / "log.txt"), "abcline\nx");
}
