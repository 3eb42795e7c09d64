// Runs the work of back, rawtab and weavix on untrusted file bytes and checks each result against
// the input: the DB values read back reversed, the fcb values read back in order, and the pieces
// woven together again.
#include "bin_work.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Aborting makes the fuzzer record the input as a failure.
void check(bool ok) {
    if (!ok)
        std::abort();
}

// Every number after a "DB " or a ", " of the listing, in order.
std::vector<unsigned> db_values(const std::string &text) {
    std::vector<unsigned> values;
    // Starts at the first newline, so nothing in the listing's first line is taken for a value.
    // From "\nDB 7, 12" it takes 7 after "DB " and 12 after ", ".
    for (std::size_t i = text.find('\n'); i != std::string::npos && i < text.size(); ++i) {
        const bool starts = text.compare(i, 3, "DB ") == 0 || text.compare(i, 2, ", ") == 0;
        if (!starts)
            continue;
        i += text[i] == 'D' ? 3 : 2;
        values.push_back(static_cast<unsigned>(std::strtoul(text.c_str() + i, nullptr, 10)));
    }
    return values;
}

void check_back(const std::uint8_t *data, std::size_t size) {
    // The cast is harmless because mode "rb" never writes to the buffer.
    std::FILE *input = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (!input)
        return;
    std::vector<unsigned char> bytes;
    const BackRead read = back_read_input(input, bytes);
    std::fclose(input);
    // A size equal to BACK_TOO_LONG already counts as too long.
    check(read == (size >= BACK_TOO_LONG ? BackRead::too_long : BackRead::complete));
    if (read != BackRead::complete)
        return;
    const std::vector<unsigned> values = db_values(backward_listing("in.bin", bytes));
    // The count is checked first, so the loop below cannot index past the values. With three
    // bytes, values[0] must equal data[2].
    check(values.size() == size);
    for (std::size_t i = 0; i < size; ++i)
        check(values[i] == data[size - 1 - i]);
}

void check_rawtab(const std::uint8_t *data, std::size_t size) {
    int lines = 0;
    const std::string text = fcb_table("label", data, size, lines);
    std::size_t count = 0;
    for (std::size_t i = text.find('$'); i != std::string::npos; i = text.find('$', i + 1)) {
        // The bound comes first in the condition, so a surplus '$' aborts before data is read past
        // its end.
        check(count < size && std::strtoul(text.c_str() + i + 1, nullptr, 16) == data[count]);
        ++count;
    }
    check(count == size);
    // One line plus one for each started group of ten: 10 bytes give 2 lines, 11 give 3.
    check(static_cast<std::size_t>(lines) == 1 + (size + 9) / 10);
}

void check_weavix(const std::uint8_t *data, std::size_t size, std::size_t stride) {
    std::FILE *input = fmemopen(const_cast<std::uint8_t *>(data), size, "rb");
    if (!input)
        return;
    // Both vectors get their full size here because open_memstream keeps the addresses of their
    // elements; growing them later would invalidate those. Null entries let the final free run
    // even for a stream that failed to open.
    std::vector<char *> buffers(stride, nullptr);
    std::vector<std::size_t> lengths(stride, 0);
    std::vector<std::FILE *> outputs;
    for (std::size_t p = 0; p < stride; ++p)
        outputs.push_back(open_memstream(&buffers[p], &lengths[p]));
    bool opened = true;
    for (std::FILE *f : outputs)
        opened = opened && f;
    const bool written = opened && interleave_pieces(input, stride, outputs);
    // Closing flushes each stream and settles its buffer pointer and length, so this must come
    // before the comparisons.
    for (std::FILE *f : outputs)
        if (f)
            std::fclose(f);
    std::fclose(input);
    if (opened) {
        check(written);
        // Byte k belongs to piece k % stride at offset k / stride: with stride 4, byte 6 is at
        // offset 1 of piece 2.
        for (std::size_t k = 0; k < size; ++k)
            check(k / stride < lengths[k % stride] &&
                  static_cast<std::uint8_t>(buffers[k % stride][k / stride]) == data[k]);
        std::size_t total = 0;
        for (std::size_t length : lengths)
            total += length;
        // The loop above proves that no byte is lost; the total proves that none is added.
        check(total == size);
    }
    for (char *b : buffers)
        std::free(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t tool = data[0] % 4;
    ++data;
    --size;
    // A lone selector byte ends here, so the check functions get at least one byte.
    if (size == 0)
        return 0;
    switch (tool) {
    case 0: check_back(data, size); break;
    case 1: check_rawtab(data, size); break;
    case 2: check_weavix(data, size, 2); break;
    default: check_weavix(data, size, 4); break;
    }
    return 0;
}
