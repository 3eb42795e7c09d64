// The cycle check of CI: small trees with and without include cycles.
#include "include_graph.h"

#include "harness/harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using Cycles = std::vector<std::vector<std::string>>;

struct TreeCase {
    const char *what;
    // Paths are relative to the tree's root and may name folders, as in `out/w.h`.
    std::map<std::string, std::string> files; // path -> contents
    // Compared exactly, so units within a cycle, and the cycles themselves, must be listed in
    // sorted order: `out/w` before `t`. Empty means that no cycle may be found.
    Cycles expected;
};

// Builds the tree on disk because `read_graph` accepts an include only when it resolves to an
// existing regular file.
Cycles cycles_of(const std::map<std::string, std::string> &files) {
    kav_test::TempDir dir;
    for (const auto &[name, text] : files) {
        std::filesystem::create_directories((dir / name).parent_path());
        kav_test::write_file(dir / name, text);
    }
    return include_graph::cycles(include_graph::read_graph(dir.path));
}

// In the `.cpp` and header case both headers are empty, yet a.cpp gives a -> b and b.cpp gives b
// -> a. In the commented-out case the slashes precede the `#`, so only b -> a remains, which is no
// cycle. In the case before it, b.cpp asks for `a.h` where only `a.cpp` exists, so no edge arises.
TEST(IncludeCycles, FoundByUnitNotByFile) {
    const TreeCase cases[] = {
        {"layers in one direction",
         {{"a.h", ""},
          {"a.cpp", "#include \"a.h\"\n#include \"b.h\"\n"},
          {"b.h", "#include <vector>\n"},
          {"b.cpp", "#include \"b.h\"\n"}},
         {}},
        {"two headers",
         {{"a.h", "#include \"b.h\"\n"}, {"b.h", "  #  include \"a.h\" // back\n"}},
         {{"a", "b"}}},
        {"a .cpp and its header are one unit",
         {{"a.h", ""},
          {"a.cpp", "#include \"b.h\"\n"},
          {"b.h", ""},
          {"b.cpp", "#include \"a.h\"\n"}},
         {{"a", "b"}}},
        {"through a folder and back up",
         {{"out/w.h", ""},
          {"out/w.cpp", "#include \"../t.h\"\n"},
          {"t.h", ""},
          {"t.cpp", "#include \"out/w.h\"\n"}},
         {{"out/w", "t"}}},
        {"three units, one left out",
         {{"a.h", "#include \"b.h\"\n"},
          {"b.h", "#include \"c.h\"\n"},
          {"c.h", ""},
          {"c.cpp", "#include \"a.h\"\n"},
          {"d.cpp", "#include \"a.h\"\n"}},
         {{"a", "b", "c"}}},
        {"files outside the tree do not count",
         {{"a.cpp", "#include \"../x.h\"\n#include \"missing.h\"\n"},
          {"b.cpp", "#include \"a.h\"\n"}},
         {}},
        {"commented out", {{"a.h", "// #include \"b.h\"\n"}, {"b.h", "#include \"a.h\"\n"}}, {}},
    };
    // A mismatch prints the case's description and the loop goes on to the remaining trees.
    for (const TreeCase &c : cases)
        EXPECT_EQ(cycles_of(c.files), c.expected) << c.what;
}

} // namespace
