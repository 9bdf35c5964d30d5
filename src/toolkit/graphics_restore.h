// Redrawing the whole screen: the menu bar and every window.
#pragma once

#include <cstdint>

struct Menu;

// 1: the main loop redraws the whole screen before the next event.
extern uint8_t restore_screen;

// Erases the screen, draws the bar again (init_menus(first) when given) and
// redraws every listed window from back to front; clears restore_screen.
// Nothing while graphics are off. The screen port is left current.
void restore_display(Menu* first);
