// An output file of the assembler (listing, object or symbol file) with one large buffer in
// front of it. The writers format their lines straight into the buffer, which goes to the file
// in blocks of its size: a line costs no call into stdio. A block the system does not take
// (a full disk) marks the file as failed; the assembly goes on and ends with status 3.
//
// An output that already exists is written over in place and cut to its new length when it is
// closed, rather than emptied when it is opened: emptying a file frees its blocks and pages
// only for the same number to be taken again, and on some file systems also starts writing
// it back at the close, which costs a rebuild more than assembling does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "file_handle.h"

struct OutputFile {
    static constexpr std::size_t BUFFER_SIZE = 32 * 1024;

    FileHandle file;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    std::string name;    // as reported when a write fails
    bool failed = false; // a write or the close failed
    // Bytes the file took, and the length a regular file had when it was opened (-1: not a
    // regular file, which is never cut).
    std::uint64_t written = 0;
    std::int64_t length_before = -1;

    explicit operator bool() const { return file != nullptr; }
};

// Opens `path` for writing as fopen's "w" would, created when missing, but without emptying
// it: close_output cuts it to what was written.
inline FileHandle open_for_overwrite(const char *path) {
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    std::FILE *f = ::fdopen(fd, "w");
    if (!f)
        ::close(fd);
    return FileHandle(f);
}

// Takes over an open file (or none): from now on every byte for it goes through the buffer.
inline void open_output(OutputFile &out, FileHandle file, std::string name = {}) {
    out.used = 0;
    out.name = std::move(name);
    out.failed = false;
    out.buffer.reset();
    out.written = 0;
    out.length_before = -1;
    out.file = std::move(file);
    if (!out.file)
        return;
    struct stat st {};
    if (::fstat(::fileno(out.file.get()), &st) == 0 && S_ISREG(st.st_mode))
        out.length_before = static_cast<std::int64_t>(st.st_size);
    // stdio keeps no buffer of its own: the blocks go straight to the system.
    std::setvbuf(out.file.get(), nullptr, _IONBF, 0);
    out.buffer = std::make_unique_for_overwrite<char[]>(OutputFile::BUFFER_SIZE);
}

inline void flush_output(OutputFile &out) {
    if (out.file && out.used > 0) {
        const std::size_t taken = std::fwrite(out.buffer.get(), 1, out.used, out.file.get());
        out.written += taken;
        if (taken != out.used)
            out.failed = true;
    }
    out.used = 0;
}

// A file written over in place ends where its new contents end, and shows the time of this
// writing even when nothing was written to it.
inline void cut_to_written(OutputFile &out) {
    if (out.length_before < 0)
        return;
    const int fd = ::fileno(out.file.get());
    if (static_cast<std::uint64_t>(out.length_before) > out.written) {
        if (::ftruncate(fd, static_cast<off_t>(out.written)) != 0)
            out.failed = true;
    } else if (out.written == 0) {
        ::futimens(fd, nullptr);
    }
}

// Writes what is left and closes the file; an OutputFile without a file is left alone. False
// when the file did not take everything written to it.
inline bool close_output(OutputFile &out) {
    flush_output(out);
    if (out.file)
        cut_to_written(out);
    if (std::FILE *f = out.file.release(); f && std::fclose(f) != 0)
        out.failed = true;
    out.buffer.reset();
    return !out.failed;
}

// Room for `count` bytes (at most BUFFER_SIZE) at the end of the buffer, which is flushed
// first when they would not fit. The caller adds what it wrote to `used`.
inline char *output_room(OutputFile &out, std::size_t count) {
    if (OutputFile::BUFFER_SIZE - out.used < count)
        flush_output(out);
    return out.buffer.get() + out.used;
}

// Any number of bytes.
inline void write_output(OutputFile &out, const char *bytes, std::size_t count) {
    if (!out.file)
        return;
    while (count > 0) {
        if (out.used == OutputFile::BUFFER_SIZE)
            flush_output(out);
        const std::size_t part = std::min(count, OutputFile::BUFFER_SIZE - out.used);
        std::memcpy(out.buffer.get() + out.used, bytes, part);
        out.used += part;
        bytes += part;
        count -= part;
    }
}

inline void write_output(OutputFile &out, const char *text) {
    write_output(out, text, std::strlen(text));
}
