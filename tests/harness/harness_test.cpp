/*
 * Checks run_program against small system commands, one that finishes and one that must be killed.
 */
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace kav_test;

TEST(Harness, CapturesStreamsStatusAndFiles) {
    TempDir dir;
    RunOptions opts;
    opts.cwd = dir.path;
    opts.input = "in\n";
    // One script touches everything captured: input echoed back, stderr, a file made in `cwd`, and
    // a nonzero status.
    RunResult r = run_program("/bin/sh", {"-c", "cat; echo err >&2; echo x > made; exit 7"}, opts);
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(r.out, "in\n");
    EXPECT_EQ(r.err, "err\n");
    EXPECT_EQ(read_file(dir / "made"), "x\n");
}

TEST(Harness, KillsAProgramThatRunsPastItsLimit) {
    RunOptions opts;
    opts.timeout_seconds = 0.2;
    RunResult r = run_program("/bin/sleep", {"5"}, opts);
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.status, -1);
}
