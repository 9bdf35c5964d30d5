// Choosing the symbol that stands for each kept colour: a table of the
// symbols by the kept colours.
#pragma once
#include <cstdint>

// 0: runs the selection screen on the screen; 1: only draws the table into
// the current port (for the printout). 0 when done.
uint8_t select_symbols(uint8_t print_only);
