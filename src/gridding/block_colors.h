// The colour index found most often in each stitch's block of the import
// picture, on a tie the lowest index. Where the stitches do not divide the
// picture, each covers its equal share of it and the pixels its edges cut
// count by the part of them inside. Found for a group of stitch columns at
// a time, reading each picture row of the group once, so that a picture of
// millions of pixels takes a few thousand reads instead of one per block row.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/stitch_areas.h"

// Where stitch i of n starts in a picture dimension of size pixels: the
// remainder is spread over the stitches instead of being cut off at the end.
constexpr int stitch_start(int size, int i, int n) { return static_cast<int>(int32_t{size} * i / n); }

class BlockColors {
public:
    static constexpr int kGroupColumns = 32;

    // Along a side that the stitches divide, stitch i's block starts at
    // w i / across (h j / down) and is size_x (size_y) pixels, cut to the
    // picture; along another, it is the stitch's equal share (stitch_spans).
    BlockColors(int16_t w, int16_t h, int16_t across, int16_t down, int16_t size_x, int16_t size_y);

    // The colour of stitch (i, j) in the current port's picture. Columns are
    // asked for from left to right; the first of each group counts the group.
    uint8_t color(int i, int j);

private:
    void count_group(int first);

    int16_t down_;
    std::vector<StitchSpan> columns_, rows_;
    int group_ = -1;                 // first column of the group counted
    std::vector<uint8_t> colors_;    // kGroupColumns x down_, column by column
    std::vector<uint8_t> row_;       // one picture row of the group
    std::vector<int64_t> counts_;    // a histogram of 256 per column of the group, by share
};
