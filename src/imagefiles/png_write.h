// Writing the current port as an indexed PNG file with the window's palette.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

struct GridRecord;

// The port's whole bitmap, with count colours of palette; indices past them
// get black entries, so that the file stays valid. A gridded source's grid
// (when not null) goes in a text chunk. 0 done, 1 failed.
uint16_t png_write(const char* name, const _palData* palette, int count, const GridRecord* grid = nullptr);
