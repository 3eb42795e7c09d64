/*
 * Turns the quoted include lines of a directory tree into a map of unit names, then searches that
 * map depth first for groups that can reach each other. The graph is all that passes between the
 * two steps. Files merge into units while reading, and an include within one unit adds no edge.
 * Sorting the groups makes the result independent of the search order.
 */
#include "include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

namespace fs = std::filesystem;

namespace include_graph {

namespace {

bool is_source(const fs::path &p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

std::string unit_of(const fs::path &file, const fs::path &root) {
    return file.lexically_relative(root).replace_extension().generic_string();
}

} // namespace

Graph read_graph(const fs::path &root_given) {
    const fs::path root = fs::weakly_canonical(root_given);
    Graph graph;
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !is_source(entry.path()))
            continue;
        const fs::path file = entry.path();
        const std::string unit = unit_of(file, root);
        // Creates the entry even for a unit that includes nothing; `a.h` and `a.cpp` then add to
        // the same set.
        graph[unit];
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include_line))
                continue;
            for (const fs::path &base : {file.parent_path(), root}) {
                const fs::path target = (base / m[1].str()).lexically_normal();
                // A path that climbs out of the root has `..` as its first relative component and
                // is passed over. The first base that matches ends the lookup, so a file beside
                // the includer hides one of the same name below the root.
                if (fs::is_regular_file(target) && !target.lexically_relative(root).empty() &&
                    *target.lexically_relative(root).begin() != "..") {
                    const std::string included = unit_of(target, root);
                    if (included != unit)
                        graph[unit].insert(included);
                    break;
                }
            }
        }
    }
    return graph;
}

// Tarjan's strongly connected components; a component of two or more units is a cycle.
std::vector<std::vector<std::string>> cycles(const Graph &graph) {
    std::map<std::string, int> index, low;
    std::set<std::string> on_stack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string &)> visit = [&](const std::string &u) {
        index[u] = low[u] = next++;
        stack.push_back(u);
        on_stack.insert(u);
        auto edges = graph.find(u);
        if (edges != graph.end())
            for (const std::string &v : edges->second) {
                if (!index.count(v)) {
                    visit(v);
                    low[u] = std::min(low[u], low[v]);
                } else if (on_stack.count(v)) {
                    // A visited unit off the stack belongs to a finished group. Letting it lower
                    // `low[u]` would keep `u` from closing its own group.
                    low[u] = std::min(low[u], index[v]);
                }
            }
        // For a -> b -> c -> a, visited from a, the indexes are 0, 1, 2. The edge back to a sets
        // c's low to 0, which passes to b, so both return here and stay stacked until a, still at
        // 0, pops all three.
        if (low[u] != index[u])
            return;
        std::vector<std::string> component;
        std::string v;
        do {
            v = stack.back();
            stack.pop_back();
            on_stack.erase(v);
            component.push_back(v);
        } while (v != u);
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            found.push_back(component);
        }
    };
    for (const auto &[unit, edges] : graph)
        if (!index.count(unit))
            visit(unit);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace include_graph
