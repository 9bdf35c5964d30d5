// An OXS file opened as the gridded source: the open cross-stitch exchange
// that pattern programs write, read with expat. Its size, palette (item 0
// the cloth), full stitches and straight back stitches become the gridded
// source; what a chart here cannot hold (part stitches, knots, beads, back
// stitches off the stitch corners) is counted and reported as left out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/oxs_export.h"

struct OxsReading {
    OxsChart chart;  // colors: the palette's items after the cloth, in file order
    // What was left out, one phrase per kind: "3 part stitches".
    std::vector<std::string> left_out;
    // Empty when the text is a chart; else why not, naming the line and
    // element: "line 7: stitch palindex 9 is not in the palette".
    std::string error;
};

// The chart of an OXS text with at most max_colors colours, within the
// picture limits of a gridded source.
OxsReading read_oxs(std::string_view xml, int max_colors);

// Loads an OXS file as the gridded source window (every window closed
// first), with its colours, symbols and back stitches, and tells once what
// was left out; 0 done, else 1 (shown).
uint8_t load_oxs_source(const char* path);

// The file requester's filter of Load Gridded Source: pictures and OXS files.
uint8_t gridded_source_file_filter(const char* name, uint8_t attributes);
