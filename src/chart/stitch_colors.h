// The gridded source read stitch by stitch: by rows for the chart renderer,
// and as kept colours for the exports that describe the chart without
// drawing it.
#pragma once
#include <cstdint>
#include <vector>

// The pixels of stitch row r of the gridded source window, one for each of
// the first pixels.size() stitches, each read at the middle of its stitch:
// the one sample point of a stitch for the chart and the exports alike.
void read_stitch_row(int r, std::vector<int32_t>& pixels);

// The kept colour of every stitch of the gridded source window, row by row
// from the top, read at the middle of the stitch where the renderer reads
// it; -1 where the pixel is no kept colour's. Empty without the window.
std::vector<int> stitch_kept_colors();
