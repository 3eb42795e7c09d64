#include "output/emit.h"

#include <algorithm>
#include <cstring>

#include "expr.h"
#include "output/object_writer.h"
#include "relocation.h"

namespace {

// Lists n bytes of v, most significant first, with marker m on the lowest byte; the higher
// bytes of a relocated value carry their position in the value.
void list_value_bytes(int n, std::int32_t v, std::uint16_t m) {
    for (int i = n - 1; i >= 0; --i) {
        std::uint16_t mark = m;
        if (i > 0)
            mark =
                (m & MARK_RELOCATED) ? static_cast<std::uint16_t>(m | (MARK_BYTE1 << (i - 1))) : 0;
        list_byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)), mark);
    }
}

// list_value_bytes for an absolute value (at most four bytes), which marks no byte: stored
// directly while the line has room for four (the bytes of every instruction and most data pass
// here). The marks of all four slots are cleared at once; those past the value are unused until
// a later byte sets them. Inlined in its two callers, where it is most of the work.
[[gnu::always_inline]] inline void list_absolute_bytes(int n, std::int32_t v) {
    const int at = as.list_byte_count;
    if (n <= 0 || n > 4 || at + 4 > static_cast<int>(LIST_BYTES_MAX)) {
        list_value_bytes(n, v, 0);
        return;
    }
    const std::uint64_t no_marks = 0;
    std::memcpy(as.list_byte_marks.data() + at, &no_marks, sizeof no_marks);
    std::uint8_t *bytes = as.list_bytes.data() + at;
    for (int i = n - 1; i >= 0; --i)
        *bytes++ = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    as.list_byte_count = at + n;
}

// advance_location(1) `count` times: a byte takes one unit of any area.
void advance_bytes(std::size_t count) {
    if (count == 0)
        return;
    location() = wrap32(static_cast<std::int64_t>(location()) + static_cast<std::int64_t>(count));
    as.current_area->flags |= AREA_USED;
}

void keep_area_state() {
    as.current_area->size = location();
    as.current_area->saved_shrink = as.phase_shrink;
}

} // namespace

void list_byte(std::uint8_t byte, std::uint16_t marker) {
    if (as.list_byte_count >= static_cast<int>(LIST_BYTES_MAX))
        return;
    as.list_bytes[static_cast<std::size_t>(as.list_byte_count)] = byte;
    as.list_byte_marks[static_cast<std::size_t>(as.list_byte_count)] = marker;
    ++as.list_byte_count;
}

// The listed bytes of a line serve the listing alone (and its cycle counts): without one they
// are not kept.
void emit_abs_recorded(int count, std::int32_t value) {
    if (as.listing_file)
        list_absolute_bytes(count, value);
    if (as.object_file)
        object_absolute(static_cast<std::uint32_t>(value), count);
    advance_location(count);
}

void emit_bytes(const std::uint8_t *bytes, std::size_t count) {
    if (as.pass_index == 2) {
        // Listed in one piece, as far as the line has room; list_byte drops the rest.
        if (as.listing_file) {
            const auto at = static_cast<std::size_t>(as.list_byte_count);
            const std::size_t listed =
                std::min(count, LIST_BYTES_MAX - std::min(at, LIST_BYTES_MAX));
            std::memcpy(as.list_bytes.data() + at, bytes, listed);
            std::fill_n(as.list_byte_marks.data() + at, listed, std::uint16_t{0});
            as.list_byte_count += static_cast<int>(listed);
        }
        // Each byte at its own location: a record that fills up opens the next at the byte that
        // did not fit.
        if (as.object_file) {
            for (std::size_t i = 0; i < count;) {
                if (const std::size_t run = object_absolute_run(bytes + i, count - i)) {
                    advance_bytes(run);
                    i += run;
                    continue;
                }
                object_absolute(bytes[i], 1);
                advance_location(1);
                ++i;
            }
            return;
        }
    }
    advance_bytes(count);
}

void emit_rel_recorded(int count, const Expr &e, int mode) {
    if (is_absolute(e) && !is_direct_page_mode(mode)) {
        if (as.listing_file)
            list_absolute_bytes(count, e.value);
        if (as.object_file)
            object_absolute(static_cast<std::uint32_t>(e.value), count);
    } else {
        const int flags = mode | e.reloc_flags;
        // One byte selected out of the value: the mode names which one.
        const bool selected = count == 1 && (flags & (R_KIND_MASK | R_FORM_MASK)) == R_BYTE_SELECT;
        const int r = selected ? (flags & ~R_SIZE_MASK) | as.msb_select : flags | (count - 1);
        if (as.listing_file) {
            const auto mark = static_cast<std::uint16_t>(r | MARK_RELOCATED);
            if (selected)
                list_byte(static_cast<std::uint8_t>(static_cast<std::uint32_t>(e.value) >> 8),
                          static_cast<std::uint16_t>(mark | MARK_BYTE1));
            else
                list_value_bytes(count, e.value, mark);
        }
        if (as.object_file)
            object_relocated(e, r);
    }
    advance_location(count);
}

void emit_page_record(const Area &area, const Expr &e, int mode) {
    if (as.pass_index == 2 && as.object_file)
        object_page_record(area, e, mode);
}

void switch_area(Area *area) {
    keep_area_state();
    as.current_area = area;
    as.dot->area = area;
    location() = area->size;
    as.phase_shrink = area->saved_shrink;
    flush_pending();
}

void leave_current_area() {
    keep_area_state();
    flush_pending();
}
