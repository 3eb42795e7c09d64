// An output file of the assembler (listing, object or symbol file) with one large buffer in
// front of it. The writers format their lines straight into the buffer, which goes to the file
// in blocks of its size: a line costs no call into stdio. A block the system does not take
// (a full disk) marks the file as failed; the assembly goes on and ends with status 3.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "file_handle.h"

struct OutputFile {
    static constexpr std::size_t BUFFER_SIZE = 32 * 1024;

    FileHandle file;
    std::unique_ptr<char[]> buffer;
    std::size_t used = 0;
    std::string name;    // as reported when a write fails
    bool failed = false; // a write or the close failed

    explicit operator bool() const { return file != nullptr; }
};

// Takes over an open file (or none): from now on every byte for it goes through the buffer.
inline void open_output(OutputFile &out, FileHandle file, std::string name = {}) {
    out.used = 0;
    out.name = std::move(name);
    out.failed = false;
    out.buffer.reset();
    out.file = std::move(file);
    if (!out.file)
        return;
    // stdio keeps no buffer of its own: the blocks go straight to the system.
    std::setvbuf(out.file.get(), nullptr, _IONBF, 0);
    out.buffer = std::make_unique_for_overwrite<char[]>(OutputFile::BUFFER_SIZE);
}

inline void flush_output(OutputFile &out) {
    if (out.file && out.used > 0 &&
        std::fwrite(out.buffer.get(), 1, out.used, out.file.get()) != out.used)
        out.failed = true;
    out.used = 0;
}

// Writes what is left and closes the file; an OutputFile without a file is left alone. False
// when the file did not take everything written to it.
inline bool close_output(OutputFile &out) {
    flush_output(out);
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
