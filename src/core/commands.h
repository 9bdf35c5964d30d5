// The program's menus and the dispatch of the command in menunum.
#pragma once
#include <cstdint>
#include "toolkit/menu.h"

// Project, Process and Print, chained in menu bar order.
constexpr int kMenuCount = 3;
extern Menu program_menus[kMenuCount];

// Runs the command in menunum (menu * 256 + item); a number that names no
// command does nothing. 0 when a command ran.
uint8_t do_command();
