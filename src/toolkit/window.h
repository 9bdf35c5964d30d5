// Overlapping windows on the screen: the Window record, the window list and
// the operations that open, draw, activate, move, scroll and close windows.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

struct Dimensions;
struct Gadget;
struct Window;
struct WindowNode;

using WindowCallback = void (*)(Window* w);
using SquareRedraw = void (*)(Window* w, _rect square);

constexpr uint32_t WIN_OPEN = 0x1;
constexpr uint32_t WIN_ACTIVE = 0x2;
constexpr uint32_t WIN_SAVE_UNDER = 0x4;     // screen under the frame saved while open
constexpr uint32_t WIN_NO_BORDER = 0x8;      // no frame, title bar or close box
constexpr uint32_t WIN_OWN_BITMAP = 0x10;    // port draws into a bitmap of its own
constexpr uint32_t WIN_OWN_PORT = 0x20;
constexpr uint32_t WIN_ACTIVATABLE = 0x40;
constexpr uint32_t WIN_NO_TITLE = 0x80;      // one-pixel top edge, no drag bar
constexpr uint32_t WIN_NO_CLOSE_BOX = 0x100;
constexpr uint32_t WIN_FIXED = 0x200;        // cannot be dragged
constexpr uint32_t WIN_UNLISTED = 0x400;     // stays out of the window list

struct Window {
    const char* title;        // null: no title text and no drag bar
    int16_t left, top;        // requested position of the outer frame
    uint32_t flags;           // WIN_ bits
    _palData* palette;        // written to the display on activation (an entry
                              // for every index of its bitmap); null: none
    WindowCallback refresh;   // redraws the contents (default viewport_to_screen)
    WindowCallback close;     // closes the window (default close_window)
    SquareRedraw touchup_redraw;  // redraws one stitch square after a touch-up
    Dimensions* dims;         // the image the window shows; null: none
    int16_t pointer_style;    // pointer used while touching up here
    int16_t width, height;    // content box size (before opening: wanted size)
    int16_t bitmap_width, bitmap_height;  // own bitmap size (scroller: first line)
    _rect viewport;           // part of the own bitmap shown, bitmap coordinates
    _metaPort* port;          // own port, or the screen port
    _rect close_box;          // on screen; (-1, -1, -1, -1) when none
    _rect drag_bar;           // title bar inset by one; (-1, -1, -1, -1) when none
    _rect frame;              // whole window on screen
    _rect box;                // content box on screen
    void* save_area;          // image of the screen under frame (WIN_SAVE_UNDER)
    Gadget* gadgets;          // dialog windows' gadget list
    WindowNode* node;         // node in the window list; null when unlisted
};

// Circular doubly linked list; the head's window is null, its next the
// front-most window, its prev the back-most. Empty: both point at the head.
struct WindowNode {
    WindowNode* next;
    WindowNode* prev;
    Window* window;
};

extern WindowNode FirstWindow;
extern Window* ActiveWindow;

// List upkeep: a node goes in right after the head (front-most) and out again.
void link_window_node(WindowNode* node);
void unlink_window_node(WindowNode* node);
// True when a window listed in front of w overlaps r (screen coordinates);
// false for an unlisted w.
bool covered_in_front(const Window* w, const _rect* r);

// Geometry of the decorations.
constexpr int16_t kTitleHeight = 11;   // title bar rows, frame line included
constexpr int16_t kCloseBoxSize = 11;

// 0 opened, 1 failed ("Bad image size: %d X %d" left in msg for a negative size).
uint8_t open_window(Window* w);
// Nothing for a window that is not open.
void close_window(Window* w);
// Closes every listed window, always the front one first.
void close_all_windows();
// Draws frame, close box and title bar; recompute: work out the geometry first.
uint8_t simple_border(Window* w, uint8_t recompute);
void activate_window(Window* w);
// The chrome (common_colors.h) the screen shows once every listed window is
// drawn again back to front: that of the front-most window that shows its
// palette, or the present one.
struct ChromeColors;
ChromeColors chrome_after_redraw();
void deactivate_window(Window* w);
// Redraws frame and contents; move: also to the front of the list.
uint8_t window_to_front(Window* w, uint8_t move);
// Drags the window when Pt lies on its drag bar.
void move_window(Window* w);
// Re-opens the window at the top-left of r; 1 when r does not meet the screen.
uint8_t resize_window_box(Window* w, _rect* r);
// Scrolls the active window's viewport by the key in evnt.
void scrolling();
// For a wheel event in evnt: scrolls the view of the front-most window under
// the pointer, 16 pixels a notch (up and down; with Shift left and right).
void wheel_scrolling();
// For a press of the middle or right button in evnt inside the box of a
// window larger than its box: the view follows the pointer until the
// button is released; 1 when the press was taken for that.
uint8_t pan_window(Window* w);
// The front-most listed window whose frame holds Pt, or null.
Window* window_under_pointer();
void viewport_to_screen(Window* w);
void screen_to_viewport(Window* w);
