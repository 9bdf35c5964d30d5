// The main loop: screen upkeep, menu item enabling, press routing and the
// dispatch of commands chosen by hot key or menu.
#pragma once

// Enables the commands that need the import, gridded source or output
// window by whether that window is open.
void update_menu_items();

// Hands the left press now in evnt to the front-most window under the
// pointer: its close box closes it; elsewhere it comes to the front, is
// dragged by its title bar and has the stitch under the pointer touched up.
// A press in the magnifier touches up the window under the screen point it
// stands for. With the touch-up palette in front, the press may choose the
// touch-up colour.
void route_press();

// One turn of the loop: brings the screen up to date, waits for an event,
// routes a press to the window under the pointer and runs the command the
// event chooses (or scrolls the active window).
void main_loop_turn();

// Runs turns for the rest of the program's life; only Quit ends it.
[[noreturn]] void main_loop();
