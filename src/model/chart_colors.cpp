/*
 * Fits the chart's colours to the display and sets its fixed palette entries.
 */
#include "model/chart_colors.h"

#include "toolkit/metastuf.h"

int max_kept_colors() {
    // Kept colour 19 needs index 23, so a maxcolor of 15 leaves 12.
    return maxcolor >= kept_color_index(kMaxKeptColors - 1) ? kMaxKeptColors : kKeptBeforeFixedGreys;
}

int16_t last_chart_index() {
    return max_kept_colors() == kMaxKeptColors ? kept_color_index(kMaxKeptColors - 1) : kWhiteIndex;
}

void set_fixed_chart_entries(_palData* palette) {
    palette[kBlackIndex] = default_palette[0];
    palette[kLightGreyIndex] = default_palette[7];
    palette[kDarkGreyIndex] = default_palette[8];
    palette[kWhiteIndex] = default_palette[15];
}
