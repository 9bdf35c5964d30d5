// Scroller lists: a borderless fixed window showing a list of Text lines a
// page at a time, with a scroll bar at its left (a bar the page's height and
// a thumb for the visible part). The scroller points at the lines it shows,
// it does not own them. Only one scroller exists at a time.
//
// Its state lives in its records: the bar gadget holds the number of lines
// (max_chars) and the array of line pointers (text), the thumb gadget the
// lines per page (max_chars), the window's bitmap_width the first visible
// line. A caller that changes the first line stores it there and calls
// reset_scrollbar, then reset_scroller_texts.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

struct Gadget;
struct Text;
struct Window;

// Gadgets of a scroller: the bar, the thumb, two placeholders, then one per
// visible line.
constexpr int kScrollerBar = 0;
constexpr int kScrollerThumb = 1;
constexpr int kScrollerFirstLine = 4;

// Opens a scroller on rect (its outer rectangle) showing lines (may be null)
// from the first; null when it cannot be made.
Window* display_scroller(const _rect* rect, Text* lines, uint8_t save_under);
// Waits until a line is chosen; returns its line gadget, or null at once for
// an empty list.
Gadget* wait_for_scroller(Window* scroller);
// Handles the press of the left button now in evnt when it lies inside the
// scroller (paging, dragging or choosing); the chosen line gadget, or null
// (also for a blank line below the end of the list).
Gadget* do_scroller(Window* scroller);
// For a wheel event in evnt with the pointer over the scroller: scrolls the
// list three lines a notch; true when it was such an event.
bool wheel_scroller(Window* scroller);
// Moves the thumb to match the first visible line.
void reset_scrollbar(Window* scroller);
// Loads the visible lines from the first visible one on and redraws them.
void reset_scroller_texts(Window* scroller);
// Closes the scroller and frees everything it allocated.
void remove_scroller(Window* scroller);
// Drags the thumb while the left button is down, scrolling the list.
void scroller_drag_thumb(Window* scroller);
