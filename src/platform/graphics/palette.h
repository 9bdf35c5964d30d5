// The display palette.
#pragma once
#include <cstdint>
#include "kit_types.h"

// The standard 16 colours of the VGA text and graphics modes, which a display
// starts with.
extern const _palData kStandardColors[16];

// Reads entries first..last into entries[0..]; type is the palette kind.
void ReadPalette(int16_t type, int16_t first, int16_t last, _palData* entries);
void WritePalette(int16_t type, int16_t first, int16_t last, const _palData* entries);
