#include "editing/magnifier.h"

#include <algorithm>

#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/box_move.h"
#include "toolkit/metastuf.h"

namespace {

// The screen rectangle w's frame will cover when opened at its left and top
// with its width and height.
_rect frame_to_come(const Window& w) {
    const int16_t title = (w.flags & WIN_NO_TITLE) ? 1 : kTitleHeight;
    _rect frame;
    SetRect(&frame, w.left, w.top, static_cast<int16_t>(w.left + w.width + 1),
            static_cast<int16_t>(w.top + w.height + title));
    return frame;
}

}  // namespace

void box_it(int16_t size) {
    _metaPort* saved;
    change_port(theport, &saved);
    do get_event_pt();
    while (!(evnt.eventState & kButtonLeft));

    const int16_t half = static_cast<int16_t>((size + 1) / 2);
    // The pointer is the square's centre: kept half a side off every edge, the
    // square stays whole on the screen. A press nearer the edge is pulled in
    // too, as the drag's first reading finds the pointer already confined.
    LimitMouse(static_cast<int16_t>(screenR.Xmin + half), static_cast<int16_t>(screenR.Ymin + half),
               static_cast<int16_t>(screenR.Xmax - half), static_cast<int16_t>(screenR.Ymax - half));
    SetRect(&lasso_box, static_cast<int16_t>(Pt.X - half), static_cast<int16_t>(Pt.Y - half),
            static_cast<int16_t>(Pt.X + half), static_cast<int16_t>(Pt.Y + half));
    box_move(&lasso_box);
    SetPort(saved);
}

uint8_t magnify(int16_t factor, Window* w) {
    factor = std::max<int16_t>(factor, 1);
    w->width = w->bitmap_width = static_cast<int16_t>(factor * (lasso_box.Xmax - lasso_box.Xmin + 1));
    w->height = w->bitmap_height = static_cast<int16_t>(factor * (lasso_box.Ymax - lasso_box.Ymin + 1));

    // The window must not cover the square it shows: it goes to the screen's
    // left edge when its frame fits there, else just right of the square. A
    // square at the right edge leaves no room there: the window then goes to
    // the left edge after all, since a window off the screen cannot open (and
    // would stay off it for every later square).
    const _rect frame = frame_to_come(*w);
    if (InceptRect(&frame, &lasso_box, nullptr)) {
        const bool fits_left = w->width + 1 < lasso_box.Xmin;
        const int right_of_square = lasso_box.Xmax + 3;
        const bool room_right = right_of_square + 1 < screenR.Xmax;
        w->left = fits_left || !room_right ? 0 : static_cast<int16_t>(right_of_square);
    }

    const uint8_t failed = open_window(w);
    // Positions in the window are screen positions.
    w->viewport = w->box;
    if (!failed) refresh_magnify(w);
    return failed;
}

void refresh_magnify(Window* w) {
    if (!(w->flags & WIN_OPEN)) return;
    // The zoom keeps its full size even when the box was cut at the screen's
    // edge, so every pixel stays a whole block and clicks map back exactly.
    _rect zoomed;
    SetRect(&zoomed, w->box.Xmin, w->box.Ymin, static_cast<int16_t>(w->box.Xmin + w->bitmap_width - 1),
            static_cast<int16_t>(w->box.Ymin + w->bitmap_height - 1));
    HideCursor();
    ZoomBits(thebitmap, w->port->portBMap, &lasso_box, &zoomed, &w->box, 0);
    ShowCursor();
}
