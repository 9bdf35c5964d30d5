// CUT pictures: one byte per pixel in run-length packed lines, no palette.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/graphics/kit_types.h"

// The header of the last CUT file written.
extern uint8_t CUTInfo[6];

// Writes width x height pixels of the current port (read with GetPixel) as a
// CUT file to the open stream; bitmap is the port's bitmap and must not be
// null. 0 done, 1 failed.
uint8_t WriteBitmapToCUT(int16_t width, int16_t height, _bitmap* bitmap, std::FILE* file);
