// Back stitches on the output chart: where a stitch corner lies in the
// chart's bitmap, the nearest corner to a point, the back stitch under a
// point, and the lines drawn over the squares in their kept colours, a
// quarter of a square wide (2 pixels on 8-pixel squares).
#pragma once
#include <cstdint>

#include "model/back_stitches.h"

// The chart's stitch corners in its bitmap: corner (cx, cy) lies at
// (x0 + cx * sx, y0 + cy * sy), on the grid line where the chart has them.
struct ChartCorners {
    int x0, y0, sx, sy;
    int stitches_x, stitches_y;  // of the gridded source (the colour bars are none)
};

// The corners of the chart last drawn (output, out_config, reduced).
ChartCorners chart_corners();

// The width of a back stitch's line on squares of sx by sy pixels.
int back_stitch_width(int sx, int sy);

// The corner nearest the bitmap point (px, py); false when the point lies
// more than half a square outside the chart.
bool nearest_corner(const ChartCorners& c, int px, int py, int16_t& cx, int16_t& cy);

// The index in back_stitches of the one whose line passes nearest (px, py),
// within its width and at least 3 pixels; -1 for none.
int back_stitch_at(const ChartCorners& c, int px, int py);

// Draws one back stitch into the current port in the colour of its kept colour.
void draw_back_stitch(const ChartCorners& c, const BackStitch& b);
// Draws every back stitch into the output window's bitmap.
void draw_back_stitches();
