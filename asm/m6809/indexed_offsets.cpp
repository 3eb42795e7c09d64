// The value-dependent tails of the indexed forms expr,r  expr,pc  expr,pcr.
//
// Pass 0 always reserves the largest form (postbyte and 16-bit offset). Pass 1 measures the
// form and records the choice as size bits; pass 2 replays the bits, so that it lays out
// exactly what pass 1 measured even where a value moved in between. Pass 1 estimates where a
// forward reference will land by taking off `phase_shrink`, the amount the code before the
// latest label has shrunk since the previous pass.
#include "../expr.h"
#include "../output/emit.h"
#include "../relocation.h"
#include "../tables.h"
#include "encoder.h"
#include "operand_syntax.h"
#include "size_decisions.h"

namespace {

constexpr int LARGEST_OFFSET_FORM = 3; // postbyte and 16-bit offset

bool outside_8bit(std::int32_t v) { return v < -128 || v > 127; }

// A forward reference (at or above the location) is estimated where it will be this pass.
std::int32_t estimate_this_pass(std::int32_t value) {
    if (static_cast<std::uint32_t>(value) >= static_cast<std::uint32_t>(location()))
        return value - as.phase_shrink;
    return value;
}

int postbyte() { return as.index_postbyte & 0xFF; }

// The linker places an area at 0 when its printed flags say absolute.
bool area_is_absolute(const Area &area) { return (printed_area_flags(area) & AREA_ABS_BIT) != 0; }

} // namespace

void emit_register_offset(const Expr &operand) {
    if (as.pass_index == 0) {
        location() += LARGEST_OFFSET_FORM;
        return;
    }
    if (has_base(operand)) { // the linker fills it in: always 16 bits, no size bit
        emit_abs(1, postbyte() | 0x09);
        emit_rel(2, operand, R_NORMAL);
        return;
    }
    std::int32_t v = low16_signed(operand.value);
    if (as.pass_index == 1) {
        location() += 1;
        if (record_size_bit(outside_8bit(v))) {
            location() += 2;
            return;
        }
        // there is no 5-bit form with indirection
        if (record_size_bit(operand_bracketed() || v < -16 || v > 15))
            location() += 1;
        return;
    }
    if (next_size_bit()) {
        emit_abs(1, postbyte() | 0x09);
        emit_abs(2, v);
    } else if (next_size_bit()) {
        emit_abs(1, postbyte() | 0x08);
        emit_abs(1, v);
    } else {
        emit_abs(1, (as.index_postbyte & 0x60) | (v & 0x1F));
    }
}

void emit_pc_offset(const Expr &operand) {
    if (as.pass_index == 0) {
        location() += LARGEST_OFFSET_FORM;
        return;
    }
    if (as.pass_index == 1) {
        std::int32_t adjusted = estimate_this_pass(operand.value);
        location() += 2;
        if (record_size_bit(outside_8bit(low16_signed(adjusted))))
            location() += 1;
        return;
    }
    std::int32_t v = low16_signed(operand.value);
    if (next_size_bit()) {
        emit_abs(1, postbyte() | 0x01);
        emit_abs(2, v);
    } else {
        emit_abs(1, postbyte());
        emit_abs(1, v);
    }
}

void emit_pc_relative(const Expr &operand) {
    if (as.pass_index == 0) {
        location() += LARGEST_OFFSET_FORM;
        return;
    }
    bool other_base =
        operand.external != 0 || (operand.area != nullptr && operand.area != as.current_area);
    if (other_base) { // another area or an external symbol: the linker computes the offset
        emit_abs(1, postbyte() | 0x01);
        emit_rel(2, operand, R_PCR);
        return;
    }
    if (!has_base(operand) && !area_is_absolute(*as.current_area)) {
        // An absolute target seen from an area the linker moves: an offset computed here
        // would be wrong once the area is placed, so it is left to the linker against
        // ".__.ABS.", as branches to absolute targets are.
        Expr target = operand;
        target.external = 1;
        target.symbol = as.abs_symbol;
        emit_abs(1, postbyte() | 0x01);
        emit_rel(2, target, R_PCR);
        return;
    }
    if (as.pass_index == 1) {
        std::int32_t adjusted = estimate_this_pass(operand.value);
        location() += 2;
        std::int32_t offset = low16_signed(adjusted - location());
        if (record_size_bit(outside_8bit(offset)))
            location() += 1;
        return;
    }
    std::int32_t v = low16_signed(operand.value);
    if (next_size_bit()) {
        emit_abs(1, postbyte() | 0x01);
        emit_abs(2, v - location() - 2);
    } else {
        emit_abs(1, postbyte());
        emit_abs(1, v - location() - 1);
    }
}
