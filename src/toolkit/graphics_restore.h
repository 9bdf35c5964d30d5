// Redrawing the whole screen: the menu bar and every window.
#pragma once

struct Menu;

// Erases the screen, draws the bar again (init_menus(first) when given) and
// redraws every listed window from back to front; clears restore_screen.
// Nothing while graphics are off. The screen port is left current.
void restore_display(Menu* first);
