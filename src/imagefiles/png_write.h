// Writing the current port as an indexed PNG file with the window's palette.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

// The port's whole bitmap, with count colours of palette; indices past them
// get black entries, so that the file stays valid. 0 done, 1 failed.
uint16_t png_write(const char* name, const _palData* palette, int count);
