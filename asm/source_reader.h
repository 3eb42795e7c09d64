// Source reading: the command-line source files and the include stack, and the lines read from
// them into `as.line_buffer` (with a raw copy in `as.raw_line` for the listing).
#pragma once

#include <string>
#include <string_view>

#include "asm_state.h"

// Source files are read in blocks of this size; lines are cut from the block. A larger block
// would only save read calls; the room it would take is the line memo's in the run's peak memory.
inline constexpr std::size_t SOURCE_READ_BLOCK = 32 * 1024;

// When set, an include file whose name it refuses is treated like one that cannot be opened (a
// program embedding the assembler keeps includes inside its own directory this way).
extern bool (*include_filter)(const std::string &path);

// Opens the next command-line source file; a seventh file or one that cannot be opened is fatal.
void add_source_file(std::string_view name);

// Every pass reads the sources again from their first line, with no include file open.
void start_reading();

// Reads the next line, from the innermost open expansion, or else the innermost include file, or
// else the current source file, into the line buffer and its raw copy, and sets the read
// position to its start. False when all input is used up.
bool read_source_line();
// The same in two steps: passes 1 and 2 step over the next line, unread, when the line forms
// know it and nothing needs its text (forms_text_free_line): the next line of an open expansion,
// or else of the file being read when it lies whole in the block. The line buffer is then left
// empty rather than holding the line before it. Otherwise the line is read as
// read_source_line reads it.
bool step_over_known_line();
bool read_next_source_line();

// True while the file whose reading got `serial` (SourceFile::serial) is still being read.
bool file_still_open(std::uint32_t serial);

// True when no further include file can be opened.
bool include_stack_full();
// Opens the include file named `given` (relative to the directory of the file being read, unless
// it names a directory of its own) and reads on from it. False when it cannot be opened.
bool open_include(const std::string &given);

// The line number a listed line shows: the line of the innermost include file, or, for the
// .include line itself, the line of the file that holds it.
unsigned listed_line_number();
