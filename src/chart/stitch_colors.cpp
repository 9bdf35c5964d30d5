/*
 * Samples the gridded source window at one pixel per stitch. stitch_kept_colors checks the window,
 * then has read_stitch_row fill one reused row buffer at a time and turns its pixels into kept
 * colours.
 */
#include "chart/stitch_colors.h"

#include <cstddef>

#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

void read_stitch_row(int r, std::vector<int32_t>& pixels) {
    _metaPort* previous;
    change_port(windowarray[kSourceWindow].port, &previous);
    const int sx = reduced.stitch_size_x, sy = reduced.stitch_size_y;
    // Stitch size 8 puts row 2 at 16 + 4 = 20.
    const auto y = static_cast<int16_t>(r * sy + sy / 2);
    for (size_t q = 0; q < pixels.size(); ++q) pixels[q] = GetPixel(static_cast<int16_t>(int(q) * sx + sx / 2), y);
    SetPort(previous);
}

std::vector<int> stitch_kept_colors() {
    const Window& source = windowarray[kSourceWindow];
    // Must precede read_stitch_row, which uses the port unchecked.
    if (!(source.flags & WIN_OPEN) || !source.port || reduced.stitches_x < 1 || reduced.stitches_y < 1) return {};
    std::vector<int> kept;
    kept.reserve(static_cast<size_t>(reduced.stitches_x) * reduced.stitches_y);
    std::vector<int32_t> row(static_cast<size_t>(reduced.stitches_x));
    for (int r = 0; r < reduced.stitches_y; ++r) {
        read_stitch_row(r, row);
        for (const int32_t pixel : row) kept.push_back(kept_color_at(pixel));
    }
    return kept;
}
