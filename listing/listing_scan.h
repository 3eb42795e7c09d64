// The scanner's work: compare the code of each listed line with the expected code in its comment.
#pragma once

#include "listing_columns.h"

#include <cstdio>
#include <string>

enum class ScanOutcome { skipped, matches, code_error };

// `line` is already cleaned. A line is compared only when it is an error-free code line whose
// text holds a ";" with something after it.
ScanOutcome scan_line(const std::string &line, const ListingLayout &layout, bool ignore_markers);

struct ScanCounts {
    long compared_lines = 0;
    long code_errors = 0;
};

// Scans a whole listing, a physical line at a time however long, and echoes every code error
// line to `report` between two pairs of apostrophes.
ScanCounts scan_listing(std::FILE *input, std::FILE *report, const ListingLayout &layout,
                        bool ignore_markers);
