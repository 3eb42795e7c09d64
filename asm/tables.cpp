/*
 * Keeps the assembler's names in the shared state `as`: mnemonics, symbols, areas, banks and
 * temporary labels, with a string pool for copied names. `init_tables` must run first, since it
 * fills the mnemonic index, clears the symbol chains and makes the built-in symbols and the first
 * banks and areas. Symbols are then found or made by `lookup_or_create`, and the label functions
 * give them an area and value, comparing these with what the previous pass left before overwriting
 * them. Lists and indexes hold plain pointers into the stores, so a stored entry must keep its
 * address as its store grows.
 */
#include "tables.h"

#include <cstring>
#include <string>

#include "char_class.h"
#include "directive_table.h"
#include "errors.h"
#include "m6809/instruction_table.h"

namespace {

constexpr std::size_t STRING_CHUNK = 1024;

// Sums the bytes, so the order of letters does not count: "ab" and "ba" both give 97 + 98 = 195
// before the remainder. The casts to unsigned char keep bytes above 127 from being added as
// negative numbers.
int name_hash(std::string_view name, bool folded) {
    unsigned sum = 0;
    for (char c : name)
        sum += folded ? static_cast<unsigned char>(fold(static_cast<unsigned char>(c)))
                      : static_cast<unsigned char>(c);
    return static_cast<int>(sum % HASH_CHAINS);
}

// Look-up key of a name: as written, or folded when the table ignores case. Folded keys are
// built in a reused buffer so that a look-up allocates nothing.
std::string_view folded_key(std::string_view name) {
    std::string &buffer = as.folded_key;
    buffer.assign(name);
    for (char &c : buffer)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    // The view points into the shared buffer and holds only until the next call; a key that must
    // last has to be copied first.
    return buffer;
}

std::string_view symbol_key(std::string_view name) {
    return as.opt_fold_case ? folded_key(name) : name;
}

// The mnemonic index holds names of at most 16 characters.
template <std::size_t N> constexpr bool names_fit(const MnemonicRow (&rows)[N]) {
    // Evaluated by the static_asserts below, so a table name that is too long stops the build.
    for (const MnemonicRow &row : rows)
        if (std::string_view(row.name).size() > ShortNameIndex<Mnemonic>::MAX_CHARS)
            return false;
    return true;
}
static_assert(names_fit(directive_rows));
static_assert(names_fit(machine_rows));
static_assert(DIR_SETDP == OP_SETDP);

void insert_mnemonic(const MnemonicRow &row) {
    Mnemonic &m = as.mnemonic_store.emplace_back();
    m.name = row.name;
    m.kind = row.kind;
    m.flags = row.flags;
    m.value = row.value;
    m.index = static_cast<std::uint16_t>(as.mnemonic_by_index.size());
    as.mnemonic_by_index.push_back(&m);
    // The first row with a name wins the index. Directive rows go in before machine rows, so a
    // directive hides a machine row of the same name, though the hidden row still gets its own
    // number in `mnemonic_by_index`.
    std::string_view key = folded_key(m.name);
    if (!as.mnemonic_index.find(key))
        as.mnemonic_index.insert(key, &m);
}

// Adds without looking for an existing entry, so a caller must know the name is new. The symbol
// keeps the spelling it was first given, even when case is ignored.
Symbol *insert_symbol(std::string_view name) {
    Symbol &s = as.symbol_store.emplace_back();
    s.name = store_string(name);
    s.ordinal = static_cast<std::uint32_t>(as.symbol_by_ordinal.size());
    as.symbol_by_ordinal.push_back(&s);
    int h = name_hash(name, as.opt_fold_case != 0);
    s.next = as.symbol_chains[static_cast<std::size_t>(h)];
    as.symbol_chains[static_cast<std::size_t>(h)] = &s;
    // The folded key lives in the reused buffer, so it is copied into the pool before the index
    // receives it.
    std::string_view key = as.opt_fold_case ? store_string(folded_key(name)) : s.name;
    as.symbol_index.insert(key, &s);
    return &s;
}

Symbol *insert_builtin(const char *name, std::uint8_t flags) {
    Symbol *s = insert_symbol(name);
    s->type = SYM_DEFINED;
    s->flags = flags;
    return s;
}

// Goes to the front of the list, so searches meet the newest bank first. The name and suffix
// pointers are kept as given and must outlive the bank.
Bank *new_bank(const char *name, const char *suffix, std::uint16_t number, std::uint16_t flags) {
    Bank &b = as.bank_store.emplace_back();
    b.name = name;
    b.suffix = suffix;
    b.number = number;
    b.flags = flags;
    b.next = as.bank_list;
    as.bank_list = &b;
    return &b;
}

Area *new_area(const char *name, Bank *bank, std::uint16_t number, std::uint16_t flags) {
    Area &a = as.area_store.emplace_back();
    a.name = name;
    a.bank = bank;
    a.number = number;
    a.flags = flags;
    a.next = as.area_list;
    as.area_list = &a;
    return &a;
}

} // namespace

const char *store_string(std::string_view text) {
    std::size_t need = text.size() + 1;
    // A text that does not fit starts a new chunk and the rest of the old one is given up: with 24
    // bytes left, 30 characters need 31 with the terminator. A text needing more than 1024 bytes
    // gets a chunk of exactly its size. Earlier chunks are not moved, so pointers already returned
    // stay good.
    if (need > as.string_chunk_left) {
        std::size_t chunk = need > STRING_CHUNK ? need : STRING_CHUNK;
        as.string_chunks.emplace_back(new char[chunk]);
        as.string_chunk_next = as.string_chunks.back().get();
        as.string_chunk_left = chunk;
    }
    char *copy = as.string_chunk_next;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    as.string_chunk_next += need;
    as.string_chunk_left -= need;
    return copy;
}

bool names_equal_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(static_cast<unsigned char>(a[i])) != fold(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void init_tables() {
    for (const MnemonicRow &row : directive_rows)
        insert_mnemonic(row);
    for (const MnemonicRow &row : machine_rows) {
        insert_mnemonic(row);
        // The flagged row is itself inserted; rows after it are left out.
        if (row.flags & MNEMONIC_LAST_ROW)
            break;
    }
    as.symbol_chains.fill(nullptr);
    as.dot = insert_builtin(".", 0);
    as.abs_symbol = insert_builtin(".__.ABS.", SYM_GLOBAL | SYM_ASSIGNED);
    insert_builtin(".__.CPU.", SYM_LOCAL | SYM_ASSIGNED | SYM_LAST);

    Bank *cseg = new_bank("_CSEG", nullptr, 0, 0);
    Bank *dseg = new_bank("_DSEG", "_DS", 1, BANK_FSFX);
    as.code_area = new_area("_CODE", cseg, 0, AREA_BANK | AREA_CSEG);
    new_area("_DATA", dseg, 1, AREA_BANK | AREA_DSEG);
    as.current_area = as.code_area;
    // The symbol `.` was made before any area existed, so its area can be set only now.
    as.dot->area = as.code_area;
}

// Every statement looks up its first name here, in each pass: the index folds the name while
// packing it, so the look-up copies no string.
Mnemonic *find_mnemonic(std::string_view name) { return as.mnemonic_index.find(name, true); }

namespace {

// One body for both: every symbol term of every expression comes through lookup_or_create.
[[gnu::always_inline]] inline Symbol *find_symbol_here(std::string_view name) {
    return as.symbol_index.find(symbol_key(name));
}

} // namespace

Symbol *find_symbol(std::string_view name) { return find_symbol_here(name); }

Symbol *lookup_or_create(std::string_view name) {
    if (Symbol *s = find_symbol_here(name))
        return s;
    return insert_symbol(name);
}

Area *find_area(std::string_view name) {
    for (Area *a = as.area_list; a; a = a->next)
        if (names_equal_folded(a->name, name))
            return a;
    return nullptr;
}

Bank *find_bank(std::string_view name) {
    for (Bank *b = as.bank_list; b; b = b->next)
        if (names_equal_folded(b->name, name))
            return b;
    return nullptr;
}

Area *area_by_number(int number) {
    for (Area *a = as.area_list; a; a = a->next)
        if (a->number == number)
            return a;
    return nullptr;
}

Bank *bank_by_number(int number) {
    for (Bank *b = as.bank_list; b; b = b->next)
        if (b->number == number)
            return b;
    return nullptr;
}

unsigned printed_area_flags(const Area &area) {
    unsigned flags = area.flags;
    // Just one of the two bits brings in both. With neither or both given, the second branch
    // applies, and bits already set remain because the result is or'ed onto `flags`.
    unsigned given = flags & (AREA_OVR | AREA_ABS);
    return flags | ((given == AREA_OVR || given == AREA_ABS) ? (AREA_OVR | AREA_ABS)
                                                             : (AREA_CON | AREA_REL));
}

void check_phase(Area *area, std::int32_t value, const ErrorSubject &label) {
    if (area != as.current_area || value != location())
        raise_error('p', label);
}

void make_undefined_global() {
    for (Symbol *head : as.symbol_chains)
        for (Symbol *s = head; s; s = s->next)
            if (s->type == SYM_UNDEFINED && !(s->flags & SYM_LOCAL))
                s->flags |= SYM_GLOBAL;
}

void make_defined_global() {
    // The symbol `.` is defined from the start, so it has to be passed over by name here;
    // `make_undefined_global` skips it by its type.
    for (Symbol *head : as.symbol_chains)
        for (Symbol *s = head; s; s = s->next)
            if (s->type == SYM_DEFINED && s != as.dot && !(s->flags & SYM_LOCAL))
                s->flags |= SYM_GLOBAL;
}

void define_label(Symbol *sym, bool global) {
    as.temp_scope = sym;
    if (sym == as.dot)
        raise_q();
    // Only pass 0 can detect a repeat, because in later passes each label is already defined by
    // the pass before. The flag stays set, so later passes report the error at every definition of
    // the label, the first included.
    if (as.pass_index == 0 && sym->type == SYM_DEFINED && !(sym->flags & SYM_ASSIGNED))
        sym->flags |= SYM_MULTIPLE;
    if (sym->flags & SYM_MULTIPLE)
        raise_error('m', {.about = ErrorAbout::label_defined_again, .name = sym->name, .key = sym});
    sym->type = SYM_DEFINED;
    // Must come before the area and value are replaced below, as it compares the old ones with the
    // current location.
    check_phase(sym->area, sym->value, {.about = ErrorAbout::label_moved, .name = sym->name});
    // How far the label moved down since its last value: 0x105 before and 0x102 now gives 3, and a
    // move up gives a negative number. The subtraction is done in 64 bits so that it cannot
    // overflow.
    as.phase_shrink = wrap32(static_cast<std::int64_t>(sym->value) - location());
    sym->area = as.current_area;
    sym->value = location();
    if (global)
        sym->flags |= SYM_GLOBAL;
}

namespace {

// A scope mostly holds a few temporary labels: its own list, which holds all of them, is looked
// through first, and the index is needed only for a scope with more. Only such a scope's labels
// are put in the index, all of them from the moment it has more.
constexpr int LIST_LOOK = 4;

} // namespace

TempSymbol *find_temp_label(std::int32_t number) {
    TempSymbol *t = as.temp_scope->temp_list;
    for (int seen = 0; t && seen < LIST_LOOK; t = t->next, ++seen)
        if (t->number == number)
            return t;
    // The list ended within the first four entries, so the whole scope has been seen and the index
    // has nothing to add.
    if (!t)
        return nullptr;
    auto it = as.temp_index.find(TempKey{as.temp_scope, number});
    return it == as.temp_index.end() ? nullptr : it->second;
}

void define_temp_label(std::int32_t number) {
    TempSymbol *t = find_temp_label(number);
    if (t) {
        if (as.pass_index == 0)
            t->flags |= SYM_MULTIPLE;
    } else {
        Symbol *scope = as.temp_scope;
        TempSymbol &n = as.temp_store.emplace_back();
        n.number = number;
        n.next = scope->temp_list;
        scope->temp_list = &n;
        // The count stops at 5, which marks a scope whose labels are indexed. The first four
        // labels are only listed; the fifth puts all five in the index, walking from itself at the
        // head of the list; from the sixth on, just the new one is added.
        if (scope->temp_count < LIST_LOOK) {
            ++scope->temp_count;
        } else if (scope->temp_count == LIST_LOOK) {
            ++scope->temp_count;
            for (TempSymbol *listed = &n; listed; listed = listed->next)
                as.temp_index.emplace(TempKey{scope, listed->number}, listed);
        } else {
            as.temp_index.emplace(TempKey{scope, number}, &n);
        }
        t = &n;
    }
    if (t->flags & SYM_MULTIPLE)
        raise_error('m',
                    {.about = ErrorAbout::temp_label_defined_again, .value = number, .key = t});
    check_phase(t->area, t->value, {.about = ErrorAbout::temp_label_moved, .value = number});
    as.phase_shrink = wrap32(static_cast<std::int64_t>(t->value) - location());
    t->area = as.current_area;
    t->value = location();
}
