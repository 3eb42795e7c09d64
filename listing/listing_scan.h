// The scanner's work: compare the code of each listed line with the expected code in its comment.
#pragma once

#include "listing_columns.h"

#include <cstdio>
#include <string>

enum class ScanOutcome { skipped, matches, code_error };

// `line` is already cleaned. A line is compared only when it is an error-free code line whose
// text holds a ";" with something after it.
ScanOutcome scan_line(const std::string &line, const ListingLayout &layout, bool ignore_markers);

// A listed line with what followed it: the lines of an expansion it called (their bytes, after
// its own, are what its expected code describes) and expected code continued on lines of its own.
struct CallLines {
    std::string line;
    bool expanded = false;      // lines of an expansion followed it
    bool error_letters = false; // one of them carries error letters
    std::string bytes; // byte columns of the line, its continuation lines and the expansion
    std::string more_expected;
};

// A line that called an expansion is compared with all of the expansion's bytes, which must
// match its expected code exactly; any other line as scan_line compares it.
ScanOutcome scan_call(const CallLines &call, const ListingLayout &layout, bool ignore_markers);

struct ScanCounts {
    long compared_lines = 0;
    long code_errors = 0;
};

// Scans a whole listing, a physical line at a time however long, and echoes every code error
// line to `report` between two pairs of apostrophes (for a call, the call's line).
ScanCounts scan_listing(std::FILE *input, std::FILE *report, const ListingLayout &layout,
                        bool ignore_markers);
