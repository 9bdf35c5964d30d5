// Choosing the symbol that stands for each kept colour: a table of the
// symbols by the kept colours.
#pragma once
#include <cstdint>

// 0: runs the selection screen on the screen and writes symbol_map, 0 on OK,
// 1 on Cancel (symbol_map as it was); 1: only draws the table into the
// current port (for the printout) and returns 0.
uint8_t select_symbols(uint8_t print_only);
