// The main loop: screen upkeep, menu item enabling, press routing and the
// dispatch of commands chosen by hot key or menu.
#pragma once

// Enables the commands that need the import, gridded source or output
// window by whether that window is open.
void update_menu_items();

// Runs for the rest of the program's life; only Quit ends it.
[[noreturn]] void main_loop();
