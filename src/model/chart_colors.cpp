#include "model/chart_colors.h"

#include "toolkit/metastuf.h"

static_assert(kept_color_index(11) == 13 && kept_color_index(12) == 16 && kept_color_index(19) == kChartColors - 1);
static_assert(kept_color_at(13) == 11 && kept_color_at(14) == -1 && kept_color_at(15) == -1 &&
              kept_color_at(16) == 12 && kept_color_at(24) == -1 && kept_color_at(1) == -1);

int max_kept_colors() {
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
