// How many times the chart repeats the gridded source side by side and one
// under another: the chart, the PDF pattern and the OXS file show the whole
// piece, its rows and columns numbered through, each repeat's border drawn
// heavier. A setting of the chart's, beside out_config.
#pragma once

struct PatternRepeat {
    int across = 1, down = 1;  // 1 to kMostRepeats each
    bool repeats() const { return across > 1 || down > 1; }
};
constexpr int kMostRepeats = 100;

extern PatternRepeat pattern_repeat;
