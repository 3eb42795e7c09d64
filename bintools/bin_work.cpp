/*
 * Turns the bytes of an input file into assembler text or into interleaved pieces. For the
 * backward listing, back_read_input fills a vector up to a fixed limit and backward_listing then
 * formats it from the end; fcb_table formats a buffer the caller has already filled.
 * interleave_pieces works on open streams instead, holding one chunk at a time, so its memory use
 * does not grow with the input. The functions share no state, and none of them closes a stream it
 * is given.
 */
#include "bin_work.h"

#include "text_format.h"

namespace {

constexpr const char *OUT_FIRST_LINE = "; Backward data for binary file\"%s\"";
constexpr const char *OUT_LINE_START = "\n\tDB ";
constexpr const char *OUT_SEPARATOR = ", ";
constexpr const char *OUT_COUNT_COMMENT = "\t; %i ";
constexpr std::size_t VALUES_PER_LINE = 11;

constexpr std::size_t BYTES_PER_LINE = 10;

} // namespace

BackRead back_read_input(std::FILE *input, std::vector<unsigned char> &bytes) {
    bytes.resize(BACK_TOO_LONG);
    std::size_t length = 0;
    while (length < BACK_TOO_LONG) {
        const std::size_t got = std::fread(bytes.data() + length, 1, BACK_TOO_LONG - length, input);
        if (got == 0)
            break;
        length += got;
    }
    bytes.resize(length);
    // The length is tested before the error flag, so an input that reaches the limit counts as too
    // long whatever the stream reports.
    if (length >= BACK_TOO_LONG)
        return BackRead::too_long;
    return std::ferror(input) ? BackRead::failed : BackRead::complete;
}

std::string backward_listing(const std::string &input_name,
                             const std::vector<unsigned char> &bytes) {
    std::string text = format_text(OUT_FIRST_LINE, input_name.c_str());
    std::size_t written = 0;
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
        // The count is tested before a value to choose line start or comma, and after it to close
        // a full line. With 12 bytes, value 11 gets the comment "; 11" and value 12 opens a second
        // line.
        text += written % VALUES_PER_LINE == 0 ? OUT_LINE_START : OUT_SEPARATOR;
        text += std::to_string(*it);
        ++written;
        if (written % VALUES_PER_LINE == 0)
            text += format_text(OUT_COUNT_COMMENT, static_cast<int>(written));
    }
    return text;
}

std::string fcb_table(const std::string &label, const unsigned char *bytes, std::size_t length,
                      int &lines) {
    std::string text = label + ":\n";
    // Starts at 1 for the label line, and each finished fcb line adds one: 11 bytes give 3, no
    // bytes give 1.
    lines = 1;
    for (std::size_t i = 0; i < length; ++i) {
        if (i % BYTES_PER_LINE == 0)
            text += "  fcb ";
        text += format_text("$%X", bytes[i]);
        const bool line_full = i % BYTES_PER_LINE == BYTES_PER_LINE - 1 || i + 1 == length;
        text += line_full ? "\n" : ",";
        lines += line_full ? 1 : 0;
    }
    return text;
}

// Exactly what reading the input once per piece, n bytes at a time, would give each piece. The
// chunk size is a multiple of 4, so every chunk starts at offset 0 of a group.
bool interleave_pieces(std::FILE *input, std::size_t stride,
                       const std::vector<std::FILE *> &outputs) {
    // A zero stride would divide by zero below, and an output beyond the stride would repeat bytes
    // belonging to another piece.
    if (stride == 0 || outputs.size() > stride)
        return false;
    std::vector<unsigned char> chunk(1 << 16);
    // One extra element covers the rounding when the stride does not divide the chunk: with stride
    // 3, piece 0 takes 21,846 of 65,536 bytes.
    std::vector<unsigned char> share(chunk.size() / stride + 1);
    bool all_written = true;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), input);
        for (std::size_t p = 0; p < outputs.size(); ++p) {
            std::size_t count = 0;
            for (std::size_t k = p; k < got; k += stride)
                share[count++] = chunk[k];
            // A failed write is remembered but does not stop the pass, so the other pieces still
            // get their bytes.
            if (count && std::fwrite(share.data(), 1, count, outputs[p]) != count)
                all_written = false;
        }
        if (got < chunk.size())
            break;
    }
    return all_written;
}
