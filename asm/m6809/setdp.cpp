// .setdp [page [, area]]: tells the linker which page direct addressing refers to. It only
// writes the page record; the encoder never picks direct addressing by itself (only *expr).
#include <string>

#include "../errors.h"
#include "../expr.h"
#include "../lexer.h"
#include "../output/emit.h"
#include "../relocation.h"
#include "../tables.h"
#include "encoder.h"

void assemble_setdp() {
    as.cycle_info = CYCLE_SETDP;
    Area *target_area = nullptr;
    Expr page;
    clear_expr(page);
    if (more_operands()) {
        eval_expr(page, 0);
        if (is_absolute(page) && (page.value & 0xFF) != 0)
            raise_error('b', {.about = ErrorAbout::page_not_aligned,
                              .value = page.value}); // not on a page start
        int c = skip_blanks();
        if (c == ',') {
            std::string name;
            read_name(name);
            target_area = find_area(name);
            if (target_area == nullptr)
                raise_error('u', {.about = ErrorAbout::unknown_area, .name = name});
        } else {
            unget_char(c);
        }
    }
    emit_page_record(target_area ? *target_area : *as.current_area, page, R_NORMAL);
    as.list_mode = LIST_SOURCE;
}
