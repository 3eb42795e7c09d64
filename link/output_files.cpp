/*
 * Writes a set of files in two passes, first all contents under temporary names and then all
 * renames, so a failure while writing leaves the existing outputs untouched. Both passes go
 * through the list in the same order and share the list of temporary names, which is also what
 * gets cleaned up on failure. Old outputs can be removed separately by name.
 */
#include "output_files.h"

#include "file_handle.h"
#include "messages.h"
#include "text_format.h"
#include "text_lines.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// Only the end of the name changes, so the temporary file lies in the same directory and the
// rename does not have to cross file systems.
std::string temporary_name(const std::string &name) { return name + ".kavlink-tmp"; }

// Writes `contents` to `path`; returns the error text, "" when all went well.
std::string write_whole_file(const std::string &path, const std::string &contents) {
    FileHandle file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return std::strerror(errno);
    const std::size_t written = std::fwrite(contents.data(), 1, contents.size(), file.get());
    // Saved at once, because fclose may change errno.
    const int write_errno = errno;
    // Buffered bytes may reach the disk only now, so a full disk can first show here. release()
    // hands the file over so that it is not closed twice.
    const bool closed = std::fclose(file.release()) == 0;
    if (written != contents.size())
        return std::strerror(write_errno);
    if (!closed)
        return std::strerror(errno);
    return {};
}

} // namespace

std::string write_output_files(const std::vector<OutputFile> &files) {
    std::vector<std::string> written;
    auto undo = [&] {
        for (const std::string &name : written)
            std::remove(name.c_str());
    };
    for (const OutputFile &file : files) {
        const std::string temporary = temporary_name(file.name);
        const std::string problem = write_whole_file(temporary, file.contents);
        // Listed before the result is looked at, so that undo() also removes a file that was only
        // partly written.
        written.push_back(temporary);
        if (!problem.empty()) {
            undo();
            return format_text(MSG_CANNOT_WRITE, file.name.c_str(), problem.c_str());
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (std::rename(written[i].c_str(), files[i].name.c_str()) != 0) {
            const std::string problem = std::strerror(errno);
            undo();
            // Files renamed before this one are complete but would be a mixed set: remove them.
            for (std::size_t j = 0; j < i; ++j)
                std::remove(files[j].name.c_str());
            return format_text(MSG_CANNOT_WRITE, files[i].name.c_str(), problem.c_str());
        }
    }
    return {};
}

void remove_files(const std::vector<std::string> &names) {
    // Only files: a directory that happens to carry an output's name is not ours to remove.
    for (const std::string &name : names) {
        std::error_code ignored;
        // Looks at the link itself and not at its target, so a link is removed and what it points
        // to stays.
        const auto status = std::filesystem::symlink_status(name, ignored);
        if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))
            std::filesystem::remove(name, ignored);
    }
}
