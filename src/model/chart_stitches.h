// What each square of the output chart stands for, stitch by stitch: the
// gridded source's pixel as the chart was drawn from it, or the colour a
// touch-up painted the square since. A touch-up on the chart leaves the
// source alone, so whatever is saved as the chart's pattern reads this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ChartStitches {
    int bars = 0;               // the colour-bar columns left of the piece (no stitches of it)
    int width = 0, height = 0;  // squares across (bars included) and down
    std::vector<uint8_t> values;  // palette indices, row by row; bar squares start white

    bool empty() const { return values.empty(); }
    int piece_width() const { return width - bars; }
    // The piece's values without the bar columns, row by row.
    std::vector<uint8_t> piece() const;
    // Whether every bar square is still white.
    bool bars_blank() const;
    bool operator==(const ChartStitches&) const = default;
};

// Those of the chart drawn last; empty before the first.
extern ChartStitches chart_stitches;
