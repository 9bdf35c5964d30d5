/*
 * Converts between stitch corners and pixels of the chart's bitmap, finds the back stitch under a
 * point and paints the lines. Hit-testing and drawing work from the same ChartCorners and the same
 * line width, so what can be hit follows what is painted. draw_back_stitches takes the corners
 * from the chart last drawn, so output must be up to date before it runs.
 */
#include "chart/back_stitch_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/stitch_colors.h"
#include "model/chart_colors.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

namespace {

constexpr int kLeastReach = 3;  // pixels from a line that still hit it

int16_t i16(int v) { return static_cast<int16_t>(v); }

// Distance from (px, py) to the segment from a to b.
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // The point's projection along the segment, held between its ends; a segment of no length
    // gives 0, which avoids dividing by zero and measures to a.
    const double t = length2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

ChartCorners chart_corners() {
    // The colour bars count as the chart's first two stitch columns in output.
    const int bars = out_config.colorbars ? 2 * output.stitch_size_x : 0;
    // do_process has by then moved origin_x left by the bars' width, so adding it back puts corner
    // 0 on the first source stitch.
    return {output.origin_x + bars, output.origin_y, output.stitch_size_x, output.stitch_size_y, piece_stitches_x(),
            piece_stitches_y()};
}

int back_stitch_width(int sx, int sy) { return std::max(1, (std::min(sx, sy) + 2) / 4); }

bool nearest_corner(const ChartCorners& c, int px, int py, int16_t& cx, int16_t& cy) {
    if (c.sx < 1 || c.sy < 1) return false;
    const double x = double(px - c.x0) / c.sx, y = double(py - c.y0) / c.sy;
    if (x < -0.5 || y < -0.5 || x > c.stitches_x + 0.5 || y > c.stitches_y + 0.5) return false;
    // lround takes halves away from zero, so -0.5 gives -1 and, on 10 stitches, 10.5 gives 11; the
    // clamp brings them back to 0 and 10.
    cx = i16(std::clamp(int(std::lround(x)), 0, c.stitches_x));
    cy = i16(std::clamp(int(std::lround(y)), 0, c.stitches_y));
    return true;
}

int back_stitch_at(const ChartCorners& c, int px, int py) {
    const double reach = std::max(kLeastReach, back_stitch_width(c.sx, c.sy));
    int best = -1;
    double nearest = reach;
    for (size_t i = 0; i < back_stitches.size(); ++i) {
        const BackStitch& b = back_stitches[i];
        const double d = distance_to_segment(px, py, c.x0 + b.x1 * c.sx, c.y0 + b.y1 * c.sy, c.x0 + b.x2 * c.sx,
                                             c.y0 + b.y2 * c.sy);
        // On a tie the later back stitch wins, and a distance of exactly the reach still hits.
        if (d <= nearest) {
            nearest = d;
            best = int(i);
        }
    }
    return best;
}

void draw_back_stitch(const ChartCorners& c, const BackStitch& b) {
    const int w = back_stitch_width(c.sx, c.sy);
    const int ax = c.x0 + b.x1 * c.sx, ay = c.y0 + b.y1 * c.sy;
    const int dx = (b.x2 - b.x1) * c.sx, dy = (b.y2 - b.y1) * c.sy;
    // One step per pixel of the longer axis leaves no gaps; the least of 1 keeps the divisions
    // below valid.
    const int steps = std::max({std::abs(dx), std::abs(dy), 1});
    PenColor(kept_color_index(b.kept));
    PenMode(0);
    // A square brush of the line's width along the line, centred on it.
    for (int i = 0; i <= steps; ++i) {
        const int x = ax + int(std::lround(double(dx) * i / steps)) - w / 2;
        const int y = ay + int(std::lround(double(dy) * i / steps)) - w / 2;
        const _rect brush = {i16(x), i16(y), i16(x + w - 1), i16(y + w - 1)};
        PaintRect(&brush);
    }
}

void draw_back_stitches() {
    const Window& out = windowarray[kOutputWindow];
    if (!(out.flags & WIN_OPEN) || !out.port || back_stitches.empty()) return;
    _metaPort* previous;
    change_port(out.port, &previous);
    const ChartCorners c = chart_corners();
    for (const BackStitch& b : piece_back_stitches()) draw_back_stitch(c, b);
    SetPort(previous);
}
