// The magnifier: the user places a square outline on the screen, and a window
// of its own shows the screen under that square enlarged. The window has no
// port or bitmap of its own: it zooms straight from the screen onto the screen.
#pragma once
#include <cstdint>

#include "toolkit/window.h"

// Waits for a left press and lets the user drag a square of 2 x ((size + 1) / 2)
// + 1 pixels, centred on the pointer, into lasso_box; the square stays whole on
// the screen while it is dragged.
void box_it(int16_t size);
// Opens w factor times the size of lasso_box (a factor below 1 counts as 1),
// moved sideways off the square when it would cover it, and zooms the square
// into it. Returns open_window's result: 0 opened, else nothing is zoomed.
uint8_t magnify(int16_t factor, Window* w);
// The magnifier's refresh: zooms the screen under lasso_box into w's box.
void refresh_magnify(Window* w);
