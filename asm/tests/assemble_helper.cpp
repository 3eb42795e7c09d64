/*
 * Runs the assembler on a source text and cuts its object file and error text into pieces that a
 * test can compare.
 */
#include "assemble_helper.h"

using namespace kav_test;

std::string data_bytes(const std::vector<std::string> &lines) {
    std::string bytes;
    for (const std::string &line : lines) {
        // "T 00 00 " is 8 characters, so "T 00 00 01 02" yields "01 02", and a line no longer than
        // that has no data. The length test also keeps line[0] from being read on an empty line.
        if (line.size() <= 8 || line[0] != 'T')
            continue;
        if (!bytes.empty())
            bytes += ' ';
        bytes += line.substr(8);
    }
    return bytes;
}

Assembled assemble(const std::string &source, std::vector<std::string> options) {
    options.push_back("prog");
    KavasmRun r = run_kavasm({{"prog.asm", source}}, options);
    Assembled a;
    a.status = r.run.status;
    a.out = r.run.out;
    a.err = r.run.err;
    a.rel = r.rel;
    a.lines = split_lines(a.rel);
    return a;
}

std::vector<std::string> record_lines(const Assembled &a) {
    std::vector<std::string> out;
    bool started = false;
    for (const std::string &line : a.lines) {
        // Stays true after the first T line, so the R and P lines after it are kept too.
        started = started || (!line.empty() && line[0] == 'T');
        if (started)
            out.push_back(line);
    }
    return out;
}

std::vector<std::string> header_lines(const Assembled &a) {
    std::vector<std::string> out;
    for (const std::string &line : a.lines) {
        if (!line.empty() && line[0] == 'T')
            break;
        out.push_back(line);
    }
    return out;
}

std::string first_error_letters(const std::string &err) {
    const std::string prefix = "?Kavrix-Error-<";
    std::size_t p = err.find(prefix);
    if (p == std::string::npos)
        return "";
    std::size_t start = p + prefix.size();
    std::size_t end = err.find('>', start);
    // Without a closing '>' the rest of the text is returned.
    return err.substr(start, end - start);
}
