// The kept colours as threads: the colour each kept colour stands for, the
// nearest thread of a maker to each, and snapping kept colours to them.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/thread_colors.h"

// The colour of kept colour k (0 to colormap.count - 1) in 8-bit channels,
// as files carry them: its entry of output_palette, the colour the chart
// shows (Change Colors' mixing included).
struct KeptRgb {
    uint8_t red, green, blue;
};
KeptRgb kept_rgb(int k);

// A thread for each of the colormap.count kept colours, no two the same, so
// that a key has one entry per thread: the nearest free thread, the colours
// nearest to a free thread matched first. Null threads when there are none.
std::vector<ThreadMatch> match_kept_colors(const std::vector<Thread>& threads);
// Gives every kept colour the colour of its nearest thread in the palettes
// the gridded source and the chart are drawn with (and in the import's
// palette); the stitches keep their kept colours. Nothing changes without
// threads.
void snap_kept_colors(const std::vector<Thread>& threads);
