// The main loop: screen upkeep, menu item enabling, press routing and the
// dispatch of commands chosen by hot key or menu.
#pragma once

// Enables the commands that need the import, gridded source or output
// window by whether that window is open.
void update_menu_items();

// Hands the left press now in evnt to the front-most window under the
// pointer: its close box closes it, elsewhere it comes to the front and is
// dragged.
void route_press();

// One turn of the loop: brings the screen up to date, waits for an event,
// routes a press to the window under the pointer and runs the command the
// event chooses (or scrolls the active window).
void main_loop_turn();

// Runs turns for the rest of the program's life; only Quit ends it.
[[noreturn]] void main_loop();
