/*
 * Turns one run of the assembler into an Assembly that tests can compare: the run's output is
 * copied over, then the object text and the error text are each parsed into it. The hex helpers
 * convert between byte vectors and spaced text.
 */
#include "run_kavasm.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace m6809_test {

namespace {

void read_object(const std::string &text, Assembly &result) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        result.rel_lines.push_back(line);
        if (line.size() < 2 || line[0] != 'T' || line[1] != ' ')
            continue;
        std::vector<std::uint8_t> bytes = hex_bytes(line.substr(2));
        // The first two bytes are the location: "T 00 10 12" adds only 12.
        for (std::size_t i = 2; i < bytes.size(); ++i)
            result.code.push_back(bytes[i]);
    }
}

// Reads result.err, so that must be filled in first.
void read_errors(Assembly &result) {
    static const std::regex report(R"(\?Kavrix-Error-<([^>]*)> in line (\d+) of)");
    for (std::sregex_iterator it(result.err.begin(), result.err.end(), report), end; it != end;
         ++it) {
        result.letters.push_back((*it)[1]);
        // Reports on the same line are joined in order: q, then o, gives "qo".
        result.letters_by_line[std::stoi((*it)[2])] += (*it)[1];
    }
}

} // namespace

Assembly run_kavasm(const std::map<std::string, std::string> &files,
                    const std::vector<std::string> &args, const std::string &output_stem) {
    kav_test::KavasmRun ran = kav_test::run_kavasm(files, args, output_stem);
    Assembly result;
    // A timeout or a signal becomes -1, whatever status the run holds.
    result.status = ran.run.timed_out || ran.run.signal ? -1 : ran.run.status;
    result.err = ran.run.err;
    read_object(ran.rel, result);
    result.listing = ran.lst;
    read_errors(result);
    return result;
}

Assembly assemble(const std::string &source) {
    return run_kavasm({{"prog.asm", source}}, {"-o", "prog"});
}

std::vector<std::uint8_t> hex_bytes(const std::string &text) {
    std::vector<std::uint8_t> bytes;
    std::istringstream in(text);
    std::string word;
    // A word that doesn't start as a hex number makes stoul throw; above FF, only the low eight
    // bits stay.
    while (in >> word)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

std::string hex_text(const std::vector<std::uint8_t> &bytes) {
    std::string text;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        if (!text.empty())
            text += ' ';
        text += buf;
    }
    return text;
}

} // namespace m6809_test
