/*
 * Samples the gridded source window at one pixel per stitch and maps the samples to kept colours.
 * read_stitch_row does the reading, stitch_pixels calls it for each row of the repeated piece, and
 * stitch_kept_colors converts that result. The output chart's colours come from the stored
 * chart_stitches instead, without reading a window.
 */
#include "chart/stitch_colors.h"

#include <algorithm>
#include <cstddef>

#include "model/chart_colors.h"
#include "model/chart_stitches.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

int piece_stitches_x() { return reduced.stitches_x * pattern_repeat.across; }
int piece_stitches_y() { return reduced.stitches_y * pattern_repeat.down; }

// Makes the source's port current, since GetPixel reads the current port, and restores the former
// one at the end. The window is not checked here, so a caller must do that first.
void read_stitch_row(int r, std::vector<int32_t>& pixels) {
    _metaPort* previous;
    change_port(windowarray[kSourceWindow].port, &previous);
    const int sx = reduced.stitch_size_x, sy = reduced.stitch_size_y;
    // At least 1, so that the remainders below never divide by zero.
    const int across = std::max<int>(reduced.stitches_x, 1), down = std::max<int>(reduced.stitches_y, 1);
    // The remainder folds a repeat back onto the source: with 10 stitches down of 8 pixels each,
    // row 13 reads as row 3, at y = 3 * 8 + 4 = 28.
    const auto y = static_cast<int16_t>(r % down * sy + sy / 2);
    for (size_t q = 0; q < pixels.size(); ++q)
        pixels[q] = GetPixel(static_cast<int16_t>(int(q) % across * sx + sx / 2), y);
    SetPort(previous);
}

std::vector<int32_t> stitch_pixels() {
    const Window& source = windowarray[kSourceWindow];
    if (!(source.flags & WIN_OPEN) || !source.port || reduced.stitches_x < 1 || reduced.stitches_y < 1) return {};
    std::vector<int32_t> pixels;
    pixels.reserve(static_cast<size_t>(piece_stitches_x()) * piece_stitches_y());
    std::vector<int32_t> row(static_cast<size_t>(piece_stitches_x()));
    for (int r = 0; r < piece_stitches_y(); ++r) {
        read_stitch_row(r, row);
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
}

std::vector<int> stitch_kept_colors() {
    std::vector<int> kept;
    for (const int32_t pixel : stitch_pixels()) kept.push_back(kept_color_at(pixel));
    return kept;
}

bool chart_drawn() { return (windowarray[kOutputWindow].flags & WIN_OPEN) && !chart_stitches.empty(); }

std::vector<int> chart_kept_colors() {
    std::vector<int> kept;
    if (!chart_drawn()) return kept;
    for (const uint8_t value : chart_stitches.piece()) kept.push_back(kept_color_at(value));
    return kept;
}

std::vector<BackStitch> piece_back_stitches() {
    std::vector<BackStitch> piece;
    for (int down = 0; down < pattern_repeat.down; ++down)
        for (int across = 0; across < pattern_repeat.across; ++across) {
            // With 50 stitches across, a line starting at x 3 starts at 2 * 50 + 3 = 103 in the
            // third repeat.
            const auto dx = static_cast<int16_t>(across * reduced.stitches_x);
            const auto dy = static_cast<int16_t>(down * reduced.stitches_y);
            for (const BackStitch& b : back_stitches)
                piece.push_back({static_cast<int16_t>(b.x1 + dx), static_cast<int16_t>(b.y1 + dy),
                                 static_cast<int16_t>(b.x2 + dx), static_cast<int16_t>(b.y2 + dy), b.kept});
        }
    return piece;
}
