#include "editing/back_stitch_tool.h"

#include <algorithm>

#include "chart/back_stitch_drawing.h"
#include "chart/chart_renderer.h"
#include "editing/touchup.h"
#include "editing/undo_steps.h"
#include "model/back_stitches.h"
#include "model/chart_colors.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

bool back_stitch_tool_chosen = false;

namespace {

constexpr int16_t kXorMode = 2;
// A repeated chart shows each back stitch many times; they are sewn on one.
constexpr const char* kNoRepeats = "Back stitches are sewn on a chart of one repeat: set the repeat to 1 x 1";

// The pointer in w's bitmap coordinates.
_point bitmap_point(const Window* w) {
    return {static_cast<int16_t>(Pt.X + w->viewport.Xmin - w->box.Xmin),
            static_cast<int16_t>(Pt.Y + w->viewport.Ymin - w->box.Ymin)};
}

// A corner of the chart on the screen.
_point screen_point(const Window* w, const ChartCorners& c, int16_t cx, int16_t cy) {
    return {static_cast<int16_t>(c.x0 + cx * c.sx + w->box.Xmin - w->viewport.Xmin),
            static_cast<int16_t>(c.y0 + cy * c.sy + w->box.Ymin - w->viewport.Ymin)};
}

// The line the pointer drags, drawn by exclusive-or: drawn twice it is gone.
void toggle_drag_line(const Window* w, _point from, _point to) {
    _metaPort* previous;
    change_port(theport, &previous);
    ClipRect(&w->box);
    HideCursor();
    PenMode(kXorMode);
    PenColor(15);
    MoveTo(from.X, from.Y);
    LineTo(to.X, to.Y);
    PenMode(0);
    ShowCursor();
    ClipRect(&screenR);
    SetPort(previous);
}

bool same_line(const BackStitch& a, const BackStitch& b) {
    const bool forward = a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
    const bool backward = a.x1 == b.x2 && a.y1 == b.y2 && a.x2 == b.x1 && a.y2 == b.y1;
    return a.kept == b.kept && (forward || backward);
}

bool is_chart(const Window* w) { return w == &windowarray[kOutputWindow] && w->port; }

// What the mouse chose, for the one-step changes below (which take no arguments).
BackStitch sewn;
int unpicked;

// Adds the sewn back stitch and draws it on the chart.
void add_sewn() {
    back_stitches.push_back(sewn);
    _metaPort* previous;
    change_port(windowarray[kOutputWindow].port, &previous);
    draw_back_stitch(chart_corners(), sewn);
    SetPort(previous);
}

// Removes the unpicked one; the chart is drawn again from the gridded
// source, so what lay under the line comes back as the pattern has it.
void remove_unpicked() {
    back_stitches.erase(back_stitches.begin() + unpicked);
    do_process();
}

}  // namespace

void sew_back_stitch(Window* w) {
    if (!PtInRect(&Pt, &w->box)) return;
    if (!is_chart(w)) {
        wait_for_release();
        show_err("Back stitches are sewn on the Output chart: press on a corner of its squares");
        return;
    }
    if (pattern_repeat.repeats()) {
        wait_for_release();
        show_err(kNoRepeats);
        return;
    }
    const ChartCorners c = chart_corners();
    const _point start = bitmap_point(w);
    BackStitch b{};
    if (!nearest_corner(c, start.X, start.Y, b.x1, b.y1)) return wait_for_release();
    b.x2 = b.x1;
    b.y2 = b.y1;
    const _point from = screen_point(w, c, b.x1, b.y1);
    _point to = from;
    toggle_drag_line(w, from, to);
    while (evnt.eventState & kButtonLeft) {
        get_event_pt();
        const _point p = bitmap_point(w);
        int16_t cx, cy;
        if (!nearest_corner(c, p.X, p.Y, cx, cy) || (cx == b.x2 && cy == b.y2)) continue;
        toggle_drag_line(w, from, to);
        b.x2 = cx;
        b.y2 = cy;
        to = screen_point(w, c, cx, cy);
        toggle_drag_line(w, from, to);
    }
    toggle_drag_line(w, from, to);
    if (b.x1 == b.x2 && b.y1 == b.y2) return;

    const int kept = kept_color_at(touchup_color);
    if (kept < 0 || kept >= colormap.count) {
        show_err("A back stitch is sewn in a kept colour: choose one in the palette");
        return;
    }
    b.kept = static_cast<int8_t>(kept);
    if (std::any_of(back_stitches.begin(), back_stitches.end(), [&](const BackStitch& o) { return same_line(o, b); }))
        return;
    sewn = b;
    run_as_one_step(add_sewn);
    restore_screen = 1;
}

void unpick_back_stitch() {
    if (!back_stitch_tool_chosen || !touchup_window) return;
    Window* chart = &windowarray[kOutputWindow];
    if (!(chart->flags & WIN_OPEN) || !is_chart(chart) || !PtInRect(&Pt, &chart->box) ||
        window_under_pointer() != chart)
        return;
    while (evnt.eventState & kButtonRight) get_event_pt();
    if (pattern_repeat.repeats()) return show_err(kNoRepeats);
    const _point p = bitmap_point(chart);
    const int at = back_stitch_at(chart_corners(), p.X, p.Y);
    if (at < 0) return;
    unpicked = at;
    run_as_one_step(remove_unpicked);
    restore_screen = 1;
}
