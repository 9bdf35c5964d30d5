// Bringing windows forward, dragging them to a new place and scrolling the
// active window's view of its bitmap.
#include <algorithm>

#include "platform/graphics/kit.h"
#include "toolkit/box_move.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {
constexpr uint8_t kScanHome = 71, kScanUp = 72, kScanPgUp = 73, kScanLeft = 75;
constexpr uint8_t kScanRight = 77, kScanEnd = 79, kScanDown = 80, kScanPgDn = 81;
constexpr int kFar = 9999;
// Of a window being dragged, this much right of and below the grab point
// stays on the screen.
constexpr int kKeepVisible = 100;

// Shifts [low, high] by the least amount that brings it inside [0, limit - 1],
// its low end first.
void push_inside(int& low, int& high, int limit) {
    int shift = 0;
    if (low < 0) shift = -low;
    else if (high > limit - 1) shift = (limit - 1) - high;
    low += shift;
    high += shift;
}
}  // namespace

uint8_t window_to_front(Window* w, uint8_t move) {
    if (!w || !(w->flags & WIN_OPEN)) return 1;
    if (!(w->flags & WIN_NO_BORDER) && simple_border(w, 0)) return 1;
    if (move && w->node) {
        unlink_window_node(w->node);
        link_window_node(w->node);
    }
    if (w->refresh) w->refresh(w);
    return 0;
}

void move_window(Window* w) {
    if (!w || !PtInRect(&Pt, &w->drag_bar) || (w->flags & WIN_FIXED)) return;
    LimitMouse(static_cast<int16_t>(screenR.Xmin + Pt.X - w->frame.Xmin),
               static_cast<int16_t>(screenR.Ymin + Pt.Y - w->frame.Ymin),
               static_cast<int16_t>(screenR.Xmax - std::min(kKeepVisible, w->frame.Xmax - Pt.X)),
               static_cast<int16_t>(screenR.Ymax - std::min(kKeepVisible, w->frame.Ymax - Pt.Y)));
    _rect moved = w->frame;
    box_move(&moved);
    if (moved.Xmin != w->frame.Xmin || moved.Ymin != w->frame.Ymin) resize_window_box(w, &moved);
}

uint8_t resize_window_box(Window* w, _rect* r) {
    _rect overlap;
    if (!w || !r || !InceptRect(r, &screenR, &overlap)) {
        show_err("Invalid new Window Box");
        return 1;
    }
    // Without these bits closing keeps the port and its bitmap.
    uint32_t kept = w->flags & (WIN_OWN_PORT | WIN_OWN_BITMAP);
    w->flags &= ~kept;
    (w->close ? w->close : close_window)(w);
    w->left = overlap.Xmin;
    w->top = overlap.Ymin;
    uint8_t failed = open_window(w);
    w->flags |= kept;
    if (!failed && w->refresh) w->refresh(w);
    return failed;
}

void scrolling() {
    Window* w = ActiveWindow;
    // Only a window with a bitmap of its own has a view to move.
    if (!w || !(w->flags & WIN_OWN_BITMAP)) return;
    if (w->width == w->bitmap_width && w->height == w->bitmap_height) return;
    bool shift = (evnt.eventState & kShiftBits) != 0;
    int dx = 0, dy = 0;
    switch (evnt.eventScan) {
        case kScanHome: dx = dy = -kFar; break;
        case kScanUp: dy = shift ? -kFar : -2; break;
        case kScanPgUp: dy = -w->height; break;
        case kScanLeft: dx = shift ? -w->width : -2; break;
        case kScanRight: dx = shift ? w->width : 2; break;
        case kScanEnd: dx = dy = kFar; break;
        case kScanDown: dy = shift ? kFar : 2; break;
        case kScanPgDn: dy = w->height; break;
        default: return;
    }
    _rect& v = w->viewport;
    // Moved in wide arithmetic, then brought back inside the bitmap.
    int left = v.Xmin + dx, right = v.Xmax + dx, top = v.Ymin + dy, bottom = v.Ymax + dy;
    push_inside(left, right, w->bitmap_width);
    push_inside(top, bottom, w->bitmap_height);
    v = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
         static_cast<int16_t>(bottom)};
    if (w->refresh) w->refresh(w);
}
