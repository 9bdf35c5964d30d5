#include "toolkit/window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/graphics/kit.h"
#include "platform/graphics/palette_depth.h"
#include "toolkit/common_colors.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

// The empty ring points at itself, which spares linking and unlinking any special case.
WindowNode FirstWindow = {&FirstWindow, &FirstWindow, nullptr};
Window* ActiveWindow = nullptr;

void link_window_node(WindowNode* node) {
    node->prev = &FirstWindow;
    node->next = FirstWindow.next;
    // Must run while the head's next still names the old front window. In an empty ring that is
    // the head itself, whose prev then correctly becomes the new node.
    FirstWindow.next->prev = node;
    FirstWindow.next = node;
}

void unlink_window_node(WindowNode* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->next = node->prev = nullptr;
}

bool covered_in_front(const Window* w, const _rect* r) {
    if (!w->node) return false;
    // Windows nearer the front are reached through prev, so the walk ends at the head without
    // looking at those behind w.
    for (const WindowNode* n = w->node->prev; n != &FirstWindow; n = n->prev)
        if (InceptRect(&n->window->frame, r, nullptr)) return true;
    return false;
}

namespace {
constexpr _rect kNoRect = {-1, -1, -1, -1};
constexpr _rect kClosedRect = {-2, -2, -1, -1};

// Both marker rectangles above have negative corners, so a missing or closed decoration fails this
// test and is not drawn.
bool has_rect(const _rect& r) { return r.Xmin >= 0 && r.Ymin >= 0; }

// The bar holds only the chrome's ground and ink: exclusive-or with both
// swaps them.
void invert_drag_bar(Window* w) {
    if ((w->flags & WIN_NO_TITLE) || !has_rect(w->drag_bar)) return;
    _metaPort* previous;
    change_port(theport, &previous);
    _penState pen;
    GetPenState(&pen);
    HideCursor();
    PenPattern(1);
    PenColor(chrome.ground ^ chrome.ink);
    PenMode(2);
    PaintRect(&w->drag_bar);
    ShowCursor();
    SetPenState(&pen);
    SetPort(previous);
}

// Entries for every index the window's bitmap can hold, 256 for 8 bits;
// window palettes have that many.
int16_t palette_entries(const Window* w) {
    const _bitmap* bitmap = (w->port && w->port->portBMap) ? w->port->portBMap : thebitmap;
    return static_cast<int16_t>(colors_for_depth(bitmap ? bitmap->pixBits * bitmap->pixPlanes : 4, 256));
}

// The window's palette on the display. A chrome of other colours than
// before leaves the other windows' frames and the menu bar to be drawn again.
void show_palette(const Window* w) {
    if (!w->palette) return;
    const ChromeColors before = chrome;
    write_palette(w->palette, 0, static_cast<int16_t>(palette_entries(w) - 1));
    if (!(chrome == before)) restore_screen = 1;
}

// Close box and drag bar follow from the frame and the flags.
void place_decorations(Window* w) {
    const _rect& f = w->frame;
    if (w->flags & WIN_NO_CLOSE_BOX) {
        w->close_box = kNoRect;
    } else {
        w->close_box = {f.Xmin, f.Ymin, static_cast<int16_t>(f.Xmin + kCloseBoxSize - 1),
                        static_cast<int16_t>(f.Ymin + kCloseBoxSize - 1)};
    }
    if ((w->flags & WIN_NO_TITLE) || !w->title) {
        w->drag_bar = kNoRect;
    } else {
        // The bar starts on the close box's last column so that the two share one frame line. With
        // the frame at 0, the box covers 0 to 10 and the bar starts at 10, or 11 after the inset.
        int16_t left = (w->flags & WIN_NO_CLOSE_BOX) ? f.Xmin : f.Xmin + kCloseBoxSize - 1;
        w->drag_bar = {left, f.Ymin, f.Xmax, static_cast<int16_t>(f.Ymin + kTitleHeight - 1)};
        InsetRect(&w->drag_bar, 1, 1);
    }
}

// The box moves inside the frame; neither may reach the screen's last column
// or row, so the frame stays whole on the screen.
void compute_geometry(Window* w) {
    // A box of 0 to 99 by 0 to 49 with a title bar moves to 1 to 100 by 11 to 60, giving a frame
    // of 0 to 101 by 0 to 61. When the screen is too small the contents shrink, and width and
    // height are updated to match.
    int16_t title = (w->flags & WIN_NO_TITLE) ? 1 : kTitleHeight;
    _rect b = w->box;
    OffsetRect(&b, 1, title);
    b.Xmax = std::min<int16_t>(b.Xmax, screenR.Xmax - 1);
    b.Ymax = std::min<int16_t>(b.Ymax, screenR.Ymax - 1);
    // A box pushed wholly past the edge keeps a width or height of 0.
    b.Xmax = std::max<int16_t>(b.Xmax, b.Xmin - 1);
    b.Ymax = std::max<int16_t>(b.Ymax, b.Ymin - 1);
    w->box = b;
    w->frame = {static_cast<int16_t>(b.Xmin - 1), static_cast<int16_t>(b.Ymin - title),
                static_cast<int16_t>(b.Xmax + 1), static_cast<int16_t>(b.Ymax + 1)};
    w->width = static_cast<int16_t>(b.Xmax - b.Xmin + 1);
    w->height = static_cast<int16_t>(b.Ymax - b.Ymin + 1);
}

void draw_close_box(const _rect& square) {
    FrameRect(&square);
    _rect r = square;
    InsetRect(&r, 2, 2);
    FillRect(&r, 1);
    InsetRect(&r, 1, 1);
    FillRect(&r, 0);
    InsetRect(&r, 1, 1);
    FillRect(&r, 1);
}

void draw_title_bar(Window* w) {
    _rect bar = w->drag_bar;
    // drag_bar is stored inset by one, so it is grown again to draw its outline.
    InsetRect(&bar, -1, -1);
    FrameRect(&bar);
    ClipRect(&w->drag_bar);
    // Only whole characters: a letter cut through the middle reads as another.
    const int16_t left = static_cast<int16_t>(w->drag_bar.Xmin + 1);
    // A bar from 11 to 100 with cX at 8 starts its text at 12 and holds 89 / 8 = 11 characters.
    // The max keeps a very narrow bar from turning into a huge count.
    const size_t fits = static_cast<size_t>(std::max(0, (w->drag_bar.Xmax - left + 1) / cX));
    print_at(left, static_cast<int16_t>(w->drag_bar.Ymin + cY), std::string(w->title).substr(0, fits).c_str());
    // The port is shared, so a clip left on the title bar would cut off later drawing.
    ClipRect(&screenR);
}

// Puts the screen under the frame back: the saved image, or colour 0.
void restore_under(Window* w) {
    _metaPort* previous;
    change_port(theport, &previous);
    _penState pen;
    GetPenState(&pen);
    HideCursor();
    if ((w->flags & WIN_SAVE_UNDER) && w->save_area) {
        RasterOp(0);
        WriteImage(&w->frame, w->save_area);
        tool_free(w->save_area);
        w->save_area = nullptr;
    } else {
        BackColor(chrome.ground);
        EraseRect(&w->frame);
    }
    ShowCursor();
    SetPenState(&pen);
    restore_screen = 1;
    SetPort(previous);
}
}  // namespace

void activate_window(Window* w) {
    if (!w || (w->flags & WIN_ACTIVE) || !(w->flags & WIN_ACTIVATABLE)) return;
    deactivate_window(ActiveWindow);
    ActiveWindow = w;
    w->flags |= WIN_ACTIVE;
    show_palette(w);
    invert_drag_bar(w);
}

ChromeColors chrome_after_redraw() {
    // The last window drawn back to front that shows its palette.
    for (const WindowNode* n = FirstWindow.next; n != &FirstWindow; n = n->next) {
        const Window* w = n->window;
        if ((w->flags & WIN_ACTIVATABLE) && w->palette) return chrome_colors(w->palette, palette_entries(w));
    }
    return chrome;
}

void deactivate_window(Window* w) {
    if (!w || !(w->flags & WIN_ACTIVE)) return;
    if (ActiveWindow == w) ActiveWindow = nullptr;
    w->flags &= ~WIN_ACTIVE;
    invert_drag_bar(w);
}

uint8_t simple_border(Window* w, uint8_t recompute) {
    if (!w) return 1;
    if (recompute) compute_geometry(w);
    place_decorations(w);

    _metaPort* previous;
    change_port(theport, &previous);
    Window* was_active = ActiveWindow;
    _penState pen;
    GetPenState(&pen);
    if (w->flags & WIN_ACTIVATABLE) {
        deactivate_window(ActiveWindow);
        // Its decorations are drawn in the chrome of the palette it shows.
        show_palette(w);
    }
    // A titled window's decorations are the screen's chrome; other windows
    // (dialogs) draw theirs in the pen and ground they were given.
    if (has_rect(w->drag_bar)) {
        PenColor(chrome.ink);
        BackColor(chrome.ground);
    }
    HideCursor();
    if (w->flags & WIN_SAVE_UNDER) {
        if (w->save_area) tool_free(w->save_area);
        w->save_area = save_rect_area(&w->frame, theport->bkColor);
        if (!w->save_area) {
            ShowCursor();
            SetPenState(&pen);
            SetPort(previous);
            mem_err("window save area");
            activate_window(was_active);
            return 1;
        }
    } else {
        EraseRect(&w->frame);
    }
    FrameRect(&w->frame);
    if (has_rect(w->close_box)) draw_close_box(w->close_box);
    if (has_rect(w->drag_bar)) draw_title_bar(w);
    SetPenState(&pen);
    activate_window(w);
    ShowCursor();
    SetPort(previous);
    return 0;
}

uint8_t open_window(Window* w) {
    if (!w) return 1;
    if (w->width < 0 || w->height < 0) {
        std::snprintf(msg, sizeof msg, "Bad image size: %d X %d", w->width, w->height);
        return 1;
    }
    if (w->flags & WIN_OPEN) (w->close ? w->close : close_window)(w);

    // Worked out wide: a window far off the screen must not wrap round.
    int right = std::min<int>(w->left + w->width - 1, screenR.Xmax);
    int bottom = std::min<int>(w->top + w->height - 1, screenR.Ymax);
    int left = std::max<int>(w->left, screenR.Xmin);
    int top = std::max<int>(w->top, screenR.Ymin);
    if (left > right || top > bottom) {
        show_err("Bad Window Box");
        return 1;
    }
    w->box = {static_cast<int16_t>(left), static_cast<int16_t>(top),
              static_cast<int16_t>(right), static_cast<int16_t>(bottom)};
    w->width = static_cast<int16_t>(right - left + 1);
    w->height = static_cast<int16_t>(bottom - top + 1);
    w->frame = w->box;
    // simple_border frees any save_area it finds, so an old pointer must not reach it.
    w->save_area = nullptr;
    w->close_box = kNoRect;
    w->drag_bar = kNoRect;

    if (!(w->flags & WIN_NO_BORDER) && simple_border(w, 1)) return 1;
    // Set before the node and port are made, because close_window ignores a window without this
    // flag and the failure paths below depend on it to clean up.
    w->flags |= WIN_OPEN;
    w->viewport = w->box;
    // The view starts at the bitmap's top left: a box from 101 to 200 gives a viewport from 0 to
    // 99.
    OffsetRect(&w->viewport, static_cast<int16_t>(-w->box.Xmin), static_cast<int16_t>(-w->box.Ymin));

    if (!(w->flags & WIN_UNLISTED)) {
        w->node = static_cast<WindowNode*>(tool_calloc(1, sizeof(WindowNode)));
        if (!w->node) {
            mem_err("owindow WindowNode");
            close_window(w);
            return 1;
        }
        w->node->window = w;
        link_window_node(w->node);
    }

    // resize_window_box hides this bit while it reopens a window, so the port it kept is still in
    // place and no second one is made.
    if (w->flags & WIN_OWN_PORT) {
        w->port = activate_new_port();
        if (!w->port) {
            close_window(w);
            return 1;
        }
        PortSize(w->width, w->height);
        MovePortTo(w->box.Xmin, w->box.Ymin);
        ClipRect(&w->port->portRect);
        if (w->flags & WIN_OWN_BITMAP) {
            result = init_port_bitmap(w->port, w->bitmap_width, w->bitmap_height);
            if (result == 1) {
                close_window(w);
                return 1;
            }
            // With a bitmap of its own the port counts from that bitmap's corner, no longer from
            // the box's place on the screen.
            MovePortTo(0, 0);
        }
    }
    // Defaults fill only empty members, so a caller's own callbacks survive reopening.
    if (!w->port) w->port = theport;
    if (!w->refresh) w->refresh = viewport_to_screen;
    if (!w->close) w->close = close_window;
    return 0;
}

void close_window(Window* w) {
    if (!w || !(w->flags & WIN_OPEN)) return;
    // Comes first, while drag_bar still has its place on the screen to be inverted back.
    deactivate_window(w);
    if (w->port && w->port != theport) {
        // The port draws on the screen until its own bitmap is attached.
        if ((w->flags & WIN_OWN_BITMAP) && w->port->portBMap != thebitmap)
            free_localbits(&w->port->portBMap);
        if (w->flags & WIN_OWN_PORT) {
            // The port about to be freed must not stay the current one.
            if (CurrentPort() == w->port) SetPort(theport);
            free_port(w->port);
            w->port = nullptr;
        }
    }
    restore_under(w);
    w->frame = w->viewport = w->drag_bar = w->close_box = w->box = kClosedRect;
    w->flags &= ~WIN_OPEN;
    if (w->node) {
        unlink_window_node(w->node);
        tool_free(w->node);
        w->node = nullptr;
    }
}

void viewport_to_screen(Window* w) {
    // A port on the screen itself has no separate image to copy.
    if (!w || !w->port || !w->port->portBMap || w->port->portBMap == thebitmap) return;
    HideCursor();
    // Copies the visible part of the bitmap onto the content box; screen_to_viewport runs the same
    // copy backwards.
    CopyBits(w->port->portBMap, thebitmap, &w->viewport, &w->box, &w->box, 0);
    ShowCursor();
}

void screen_to_viewport(Window* w) {
    if (!w || !w->port || !w->port->portBMap || w->port->portBMap == thebitmap) return;
    HideCursor();
    CopyBits(thebitmap, w->port->portBMap, &w->box, &w->viewport, &w->viewport, 0);
    ShowCursor();
}

void close_all_windows() {
    while (FirstWindow.next != &FirstWindow) {
        // The front is read afresh each round because closing frees its node. Afterwards front is
        // only compared as an address, not followed.
        WindowNode* front = FirstWindow.next;
        close_window(front->window);
        if (FirstWindow.next == front) break;  // a listed window that would not close
    }
}
