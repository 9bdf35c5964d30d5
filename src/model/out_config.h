// How the chart will look: the settings the output dialog edits and the chart
// renderer reads. They live while the program runs; nothing is saved.
#pragma once
#include <cstdint>

#include "model/shared_state.h"

// Flags hold 0 or 1.
struct OutConfig {
    uint8_t color_on[kMaxKeptColors];  // by kept colour k: draw its squares (index kept_color_index(k))
    uint8_t fill_colors;  // fill every drawn square with its colour
    uint8_t symbols;      // a glyph in every drawn square
    uint8_t numeric;      // the glyph is a digit, not a symbol
    uint8_t numbering;    // 0 none; columns 1 from the left, 2 from the right, 3 outward from the middle
    uint8_t colorbars;    // two colour-bar columns left of the chart
    uint8_t grid_rules;   // mark every n-th grid line
    uint8_t edges_only;   // no glyph in squares surrounded by their own colour
    uint8_t rule_x;       // rule spacing across, in squares, 1..255
    uint8_t rule_y;       // rule spacing down
    uint8_t dotted;       // dotted grid
};
static_assert(sizeof(OutConfig) == 30, "the chart settings are 30 bytes");

extern OutConfig out_config;
