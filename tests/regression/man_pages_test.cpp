// The manual pages as `cmake --install` lays them out: one per installed program, each rendering
// without a warning, each describing every option its program lists.
#include "harness/harness.h"
#include "help_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

using namespace kav_test;
namespace fs = std::filesystem;

namespace {

// Installs the build into `prefix`; false (with the reason recorded) when that fails.
bool install_into(const TempDir &prefix) {
    const RunResult install = run_program(
        KAV_CMAKE_COMMAND, {"--install", KAV_BUILD_DIR, "--prefix", prefix.path.string()});
    EXPECT_EQ(install.status, 0) << install.out << install.err;
    return install.status == 0;
}

std::set<std::string> names_in(const fs::path &dir, const std::string &suffix) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.insert(name.substr(0, name.size() - suffix.size()));
    }
    return names;
}

// Every word that a macro line of the page sets (.B, .BR, .TP ...), with roff's escapes for the
// minus sign and the fonts taken out: the words the page shows as names of options.
std::set<std::string> macro_words(const std::string &page) {
    std::set<std::string> words;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '.')
            continue;
        std::string plain;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
                plain += '-';
                ++i;
            } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
                i += 2;
            } else if (line[i] == '"') {
                plain += ' ';
            } else {
                plain += line[i];
            }
        }
        std::istringstream split(plain);
        split.ignore(plain.size(), ' '); // the macro's own name
        for (std::string word; split >> word;)
            words.insert(word);
    }
    return words;
}

} // namespace

TEST(ManPages, EveryInstalledProgramHasItsPage) {
    TempDir prefix;
    ASSERT_TRUE(install_into(prefix));
    const fs::path man1 = prefix / "share/man/man1";
    ASSERT_TRUE(fs::is_directory(man1));
    std::set<std::string> programs;
    for (const auto &entry : fs::directory_iterator(prefix / "bin"))
        programs.insert(entry.path().filename().string());
    EXPECT_EQ(programs.count("kavtee"), 1u);
    // Every program has a page, and every page a program.
    EXPECT_EQ(names_in(man1, ".1"), programs);
}

TEST(ManPages, EveryPageRendersWithoutWarnings) {
    if (std::string(KAV_GROFF_COMMAND).empty())
        GTEST_SKIP() << "groff is not installed: the pages were not rendered";
    TempDir prefix;
    ASSERT_TRUE(install_into(prefix));
    const fs::path man1 = prefix / "share/man/man1";
    const std::set<std::string> pages = names_in(man1, ".1");
    ASSERT_FALSE(pages.empty());
    for (const std::string &name : pages) {
        const std::string page = (man1 / (name + ".1")).string();
        // The terminal, as man shows it, and groff's default device.
        for (const auto &device :
             {std::vector<std::string>{"-Tutf8"}, std::vector<std::string>{}}) {
            std::vector<std::string> args = {"-man", "-ww", "-z"};
            args.insert(args.end(), device.begin(), device.end());
            args.push_back(page);
            const RunResult r = run_program(KAV_GROFF_COMMAND, args);
            EXPECT_EQ(r.status, 0) << name;
            EXPECT_EQ(r.err, "") << name;
        }
    }
}

// The options are taken from what the installed program itself lists.
TEST(ManPages, EveryPageDescribesEveryOptionItsProgramLists) {
    TempDir prefix;
    ASSERT_TRUE(install_into(prefix));
    for (const auto &entry : fs::directory_iterator(prefix / "bin")) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const RunResult r = run_program(entry.path().string(), {"--help"});
        const std::set<std::string> options = help_options(r.out);
        EXPECT_FALSE(options.empty()) << r.out << r.err;
        const std::set<std::string> words =
            macro_words(read_file(prefix / "share/man/man1" / (name + ".1")));
        for (const std::string &option : options)
            EXPECT_EQ(words.count(option), 1u) << option << " is not described";
    }
}
