// Writing the current port as an indexed PNG file with the window's palette.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/kit_types.h"

struct GridRecord;

// The port's whole bitmap, with count colours of palette; indices past them
// get black entries, so that the file stays valid. A gridded source's grid
// (when not null) goes in a text chunk. 0 done, 1 failed.
uint16_t png_write(const char* name, const _palData* palette, int count, const GridRecord* grid = nullptr);
// The same for a picture given as indices, width by height, row by row.
uint16_t png_write_indices(const char* name, int width, int height, const std::vector<uint8_t>& indices,
                           const _palData* palette, int count, const GridRecord* grid = nullptr);
