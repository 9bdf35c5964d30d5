// Which palette index draws each kept colour in the gridded source and the
// chart, and the fixed entries of output_palette around them. Every part of
// the program that turns a kept colour into a pixel value, or a pixel value
// back into a kept colour, goes through these functions.
//
// The rule: kept colours 0 to 11 are drawn with indices 2 to 13 (k + 2);
// kept colours 12 to 19 with indices 16 to 23 (k + 4), past the fixed
// entries 14 (dark grey) and 15 (white). With 0 (black) and 1 (light grey)
// the fixed entries never share an index with a kept colour. A display
// without index 16 (16 colours or fewer) can keep 12 colours at most;
// gridded sources of up to 12 colours have the indices they always had.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

constexpr int kMaxKeptColors = 20;
// Kept colours below this one come before the fixed entries 14 and 15.
constexpr int kKeptBeforeFixedGreys = 12;
// Indices 0 to 23 are the chart's: fixed entries and kept colours.
constexpr int kChartColors = 24;

constexpr int16_t kBlackIndex = 0;
constexpr int16_t kLightGreyIndex = 1;
constexpr int16_t kDarkGreyIndex = 14;
constexpr int16_t kWhiteIndex = 15;

// The palette index of kept colour k (0 to kMaxKeptColors - 1).
constexpr int16_t kept_color_index(int k) {
    return static_cast<int16_t>(k < kKeptBeforeFixedGreys ? k + 2 : k + 4);
}

// The kept colour a pixel value of the gridded source or chart stands for;
// -1 for the fixed entries and for values that are no kept colour's.
constexpr int kept_color_at(int32_t index) {
    if (index >= 2 && index < kDarkGreyIndex) return index - 2;
    if (index >= kept_color_index(kKeptBeforeFixedGreys) && index < kChartColors) return index - 4;
    return -1;
}

// How many colours can be kept on this display: all 20 when it has the
// index of the last one, else 12.
int max_kept_colors();

// The highest index the chart draws with on this display: 15, or 23 when
// all 20 colours can be kept.
int16_t last_chart_index();

// Puts the fixed entries into a chart palette: black, light grey, dark grey
// and white from default_palette 0, 7, 8 and 15.
void set_fixed_chart_entries(_palData* palette);
