// The program's menus and the dispatch of the command in menunum.
#pragma once
#include <cstdint>
#include "toolkit/menu.h"

// Project, Process, Print and Edit, chained in menu bar order.
constexpr int kMenuCount = 4;
constexpr int16_t kEditMenu = 4;
extern Menu program_menus[kMenuCount];

// The hot key an event's character stands for: Shift+Ctrl+Z redoes, as Ctrl+Y.
char edit_key(uint8_t ch, uint16_t state);

// The magnifier enlarges its square this many times; presses in it are
// divided by it again.
constexpr int16_t kMagnifyFactor = 3;

// Side of the square the Magnify command lets the user place: 20 pixels, or
// five stitches of the active image when larger, at most the screen's height.
int16_t magnify_box_size();

// Runs the command in menunum (menu * 256 + item); a number that names no
// command does nothing. 0 when a command ran.
uint8_t do_command();
