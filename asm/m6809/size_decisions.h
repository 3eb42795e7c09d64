// Operand sizes that depend on values are decided in pass 1 and replayed in pass 2 from a
// table of 8192 decision bits, so that pass 2 lays out exactly what pass 1 measured.
#pragma once

// Stores `bit` at the cursor and returns it; once the table is full, stores nothing and
// returns true, so every later variable-size operand takes its largest form.
bool record_size_bit(bool bit);
// The bit at the cursor; true once the table is used up.
bool next_size_bit();
