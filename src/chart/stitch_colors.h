// The gridded source read stitch by stitch, as the chart renderer reads it,
// for the exports that describe the chart without drawing it.
#pragma once
#include <vector>

// The kept colour of every stitch of the gridded source window, row by row
// from the top, read at the middle of the stitch where the renderer reads
// it; -1 where the pixel is no kept colour's. Empty without the window.
std::vector<int> stitch_kept_colors();
