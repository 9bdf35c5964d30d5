// Bringing windows forward, dragging them to a new place and moving a
// window's view of its bitmap: the active one's by key, the one under the
// pointer by the wheel or a drag of the middle or right button.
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
// One notch of the wheel moves the view as far as eight arrow keys.
constexpr int kWheelStep = 16;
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

bool can_scroll(const Window* w) {
    // Only a window with a bitmap of its own has a view to move.
    return w && (w->flags & WIN_OWN_BITMAP) &&
           (w->width != w->bitmap_width || w->height != w->bitmap_height);
}

void scroll_view(Window* w, int dx, int dy) {
    _rect& v = w->viewport;
    // Moved in wide arithmetic, then brought back inside the bitmap.
    int left = v.Xmin + dx, right = v.Xmax + dx, top = v.Ymin + dy, bottom = v.Ymax + dy;
    push_inside(left, right, w->bitmap_width);
    push_inside(top, bottom, w->bitmap_height);
    const _rect moved = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                         static_cast<int16_t>(bottom)};
    if (moved.Xmin == v.Xmin && moved.Ymin == v.Ymin) return;
    v = moved;
    if (w->refresh) w->refresh(w);
}

void scrolling() {
    Window* w = ActiveWindow;
    if (!can_scroll(w)) return;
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
    scroll_view(w, dx, dy);
}

Window* window_under_pointer() {
    for (WindowNode* node = FirstWindow.next; node != &FirstWindow; node = node->next)
        if (PtInRect(&Pt, &node->window->frame)) return node->window;
    return nullptr;
}

void wheel_scrolling() {
    if (evnt.eventScan != kScanWheel) return;
    Window* w = window_under_pointer();
    if (!can_scroll(w)) return;
    // Turning up shows what lies above, a tilt right what lies to the right;
    // with Shift the wheel goes sideways.
    int dx = evnt.eventWheelX * kWheelStep, dy = -evnt.eventWheelY * kWheelStep;
    if (evnt.eventState & kShiftBits) std::swap(dx, dy);
    scroll_view(w, dx, dy);
}

uint8_t pan_window(Window* w) {
    const uint16_t button = evnt.eventState & (kButtonRight | kButtonMiddle);
    if (!button || !can_scroll(w) || !PtInRect(&Pt, &w->box)) return 0;
    // The picture follows the pointer, as a sheet pushed under the window.
    _point last = Pt;
    while (evnt.eventState & button) {
        get_event_pt();
        if (EqualPt(&Pt, &last)) continue;
        scroll_view(w, last.X - Pt.X, last.Y - Pt.Y);
        last = Pt;
    }
    return 1;
}
