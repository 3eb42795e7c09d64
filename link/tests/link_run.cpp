/*
 * Runs the command-line tools in a temporary directory and turns the files they leave into text or
 * maps that tests can compare. That directory is the only state a Workspace has: sources and
 * objects are put in it first, the programs then run with it as their current directory, and the
 * results are read back from it. Plain file names therefore work on the command lines. The free
 * functions convert between raw bytes, spaced hex text and S1 records.
 */
#include "link_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace link_test {

using namespace kav_test;

namespace {

RunOptions in(const TempDir &dir) {
    RunOptions options;
    options.cwd = dir.path;
    return options;
}

unsigned hex_pair(const std::string &text, std::size_t at) {
    return std::stoul(text.substr(at, 2), nullptr, 16);
}

} // namespace

void Workspace::assemble(const std::string &name, const std::string &source,
                         const std::string &options) {
    write_file(dir / (name + ".asm"), source);
    RunResult r = run_program(KAV_PROG_KAVASM, {options, name}, in(dir));
    // A fatal assertion leaves only this function, so the calling test still goes on to its link
    // step.
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
}

void Workspace::write(const std::string &name, const std::string &contents) {
    write_file(dir / name, contents);
}

RunResult Workspace::link(const std::vector<std::string> &args) {
    return run_program(KAV_PROG_KAVLINK, args, in(dir));
}

RunResult Workspace::run(const std::string &program, const std::vector<std::string> &args) {
    return run_program(program, args, in(dir));
}

bool Workspace::exists(const std::string &name) const { return file_exists(dir / name); }

std::string Workspace::read(const std::string &name) const {
    // A missing file gives a marker text instead of an error, so a comparison fails showing the
    // name.
    return exists(name) ? read_file(dir / name) : std::string("<no file " + name + ">");
}

std::vector<std::string> Workspace::images() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".s19" || ext == ".hex" || ext == ".bin" ||
            entry.path().string().find("kavlink-tmp") != std::string::npos)
            names.push_back(entry.path().filename().string());
    }
    return names;
}

std::string bytes_of(const std::string &hex) {
    std::istringstream in(hex);
    std::string bytes, token;
    while (in >> token)
        bytes += static_cast<char>(std::stoul(token, nullptr, 16));
    return bytes;
}

std::string hex_of(const std::string &bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::map<unsigned, unsigned char> s19_bytes(const std::string &text) {
    std::map<unsigned, unsigned char> loaded;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("S1", 0) != 0)
            continue;
        const unsigned count = hex_pair(line, 2);
        // The count covers address, data and checksum, two digits each; "S1" and the count itself
        // add 4.
        EXPECT_EQ(line.size(), 4 + 2 * count) << line;
        unsigned sum = 0;
        for (unsigned i = 0; i < count + 1; ++i)
            sum += hex_pair(line, 2 + 2 * i);
        EXPECT_EQ(sum & 0xFF, 0xFFu) << "checksum of " << line;
        const unsigned address = hex_pair(line, 4) << 8 | hex_pair(line, 6);
        // Written as i + 3 < count because count - 3 would wrap around for a count below 3.
        for (unsigned i = 0; i + 3 < count; ++i)
            loaded[address + i] = static_cast<unsigned char>(hex_pair(line, 8 + 2 * i));
    }
    return loaded;
}

} // namespace link_test
