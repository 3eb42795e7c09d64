// The install tree as `cmake --install` lays it out. Its bin directory usually comes before the
// system's in PATH, so a program there named like a standard command would shadow that command
// for every script on the machine.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

using namespace kav_test;

namespace {

// The standard utilities, the usual tool-chain and shell commands, and anything a script may call.
const std::set<std::string> STANDARD_COMMANDS = {
    "admin",    "alias",    "ar",         "as",       "asa",     "at",       "awk",      "basename",
    "bash",     "batch",    "bc",         "bg",       "c++",     "c17",      "c99",      "cal",
    "cat",      "cc",       "cd",         "cflow",    "chgrp",   "chmod",    "chown",    "cksum",
    "cmp",      "comm",     "command",    "compress", "cp",      "cpp",      "crontab",  "csplit",
    "ctags",    "cut",      "cxref",      "date",     "dd",      "delta",    "df",       "diff",
    "dirname",  "du",       "echo",       "ed",       "env",     "ex",       "expand",   "expr",
    "false",    "fc",       "fg",         "file",     "find",    "fold",     "fort77",   "fuser",
    "g++",      "gcc",      "gencat",     "get",      "getconf", "getopts",  "gettext",  "grep",
    "gzip",     "hash",     "head",       "hexdump",  "iconv",   "id",       "install",  "ipcrm",
    "ipcs",     "jobs",     "join",       "kill",     "ld",      "less",     "lex",      "link",
    "ln",       "locale",   "localedef",  "logger",   "logname", "lp",       "ls",       "m4",
    "mailx",    "make",     "man",        "mesg",     "mkdir",   "mkfifo",   "more",     "msgfmt",
    "mv",       "newgrp",   "ngettext",   "nice",     "nl",      "nm",       "nohup",    "objcopy",
    "objdump",  "od",       "paste",      "patch",    "pathchk", "pax",      "pr",       "printf",
    "prs",      "ps",       "pwd",        "ranlib",   "read",    "readelf",  "readlink", "realpath",
    "renice",   "rm",       "rmdel",      "rmdir",    "sact",    "sccs",     "sed",      "sh",
    "size",     "sleep",    "sort",       "split",    "strings", "strip",    "stty",     "tabs",
    "tail",     "talk",     "tar",        "tee",      "test",    "time",     "timeout",  "touch",
    "tput",     "tr",       "true",       "tsort",    "tty",     "type",     "ulimit",   "umask",
    "unalias",  "uname",    "uncompress", "unexpand", "unget",   "uniq",     "unlink",   "uucp",
    "uudecode", "uuencode", "uustat",     "uux",      "val",     "vi",       "wait",     "wc",
    "what",     "which",    "who",        "write",    "xargs",   "xgettext", "xxd",      "yacc",
    "zcat"};

// Where this machine keeps its own commands.
const char *const SYSTEM_BIN_DIRS[] = {"/bin", "/usr/bin", "/sbin", "/usr/sbin"};

} // namespace

TEST(InstallTree, NoProgramIsNamedLikeAStandardCommand) {
    TempDir prefix;
    const RunResult install = run_program(
        KAV_CMAKE_COMMAND, {"--install", KAV_BUILD_DIR, "--prefix", prefix.path.string()});
    ASSERT_EQ(install.status, 0) << install.out << install.err;

    std::set<std::string> installed;
    for (const auto &entry : std::filesystem::directory_iterator(prefix / "bin"))
        installed.insert(entry.path().filename().string());
    // The output splitter is there, under a name of its own.
    EXPECT_EQ(installed.count("kavtee"), 1u);
    EXPECT_EQ(installed.count("kavasm"), 1u);

    for (const std::string &name : installed) {
        EXPECT_EQ(STANDARD_COMMANDS.count(name), 0u) << name << " is a standard command";
        for (const char *dir : SYSTEM_BIN_DIRS)
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir) / name))
                << name << " would shadow " << dir << "/" << name;
    }
}
