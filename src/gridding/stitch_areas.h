// The part of the picture each stitch covers: n stitches share a side of
// size pixels equally, so a stitch may begin or end inside a pixel, which
// then counts for each stitch by the share of it that lies inside.
#pragma once
#include <vector>

#include "model/full_colors.h"

// The pixels stitch i covers along one side: from first on, each with its
// share in units of 1 / n pixel (n for a pixel wholly inside). The shares
// of every stitch add up to size.
struct StitchSpan {
    int first;
    std::vector<int> shares;
};
std::vector<StitchSpan> stitch_spans(int size, int n);

// A picture of width x height pixels divided into across x down stitches.
struct StitchGrid {
    int width, height, across, down;
    int stitches() const { return across * down; }
};

// The mean colour of a stitch's pixels, each weighted by its share, in
// 8-bit sRGB channels that are not rounded.
struct MeanColor {
    double r, g, b;
};
// By stitch, row by row (stitch (i, j) at j * across + i).
std::vector<MeanColor> stitch_means(const FullColorPicture& picture, const StitchGrid& grid);
// Those of row_count stitch rows from first_row on (cut to the grid), for a
// grid too large to hold every stitch's mean at once.
std::vector<MeanColor> stitch_means(const FullColorPicture& picture, const StitchGrid& grid, int first_row,
                                    int row_count);
