// Pen drawing and pixels in the current port, in its local (maybe virtual)
// coordinates, clipped to its clip rectangle and its bitmap. Colours are
// masked to the bitmap's bits; the pen mode combines them with the pixels.
#pragma once
#include "kit_types.h"

void MoveTo(int16_t x, int16_t y);
void MoveRel(int16_t dx, int16_t dy);
// Lines are one pixel wide, both ends drawn, in the pen colour (no pattern);
// dash style 4 draws dashes of 2 pixels and leaves gaps of 2 pixels untouched.
void LineTo(int16_t x, int16_t y);
void LineRel(int16_t dx, int16_t dy);
// The outline of r, each pixel drawn once (an XOR frame drawn twice vanishes).
void FrameRect(const _rect* r);
// Fills with the pen pattern (0 clear, 1 solid, 3 grey dither; others solid):
// 1-bits in the pen colour, 0-bits in the back colour, both through the pen mode.
void PaintRect(const _rect* r);
// Fills as PaintRect with the given pattern.
void FillRect(const _rect* r, int16_t pattern);
// Sets every pixel to the back colour, whatever the pen mode.
void EraseRect(const _rect* r);
// Inverts every bit of each pixel.
void InvertRect(const _rect* r);
// The pixel's colour; 0 outside the bitmap (the clip rectangle does not matter).
int32_t GetPixel(int16_t x, int16_t y);
// The colours of count pixels of row y from x rightwards, as GetPixel reads
// each of (x, y) ... (x + count - 1, y): for reading whole rows without a
// call per pixel. Pixels past the 16-bit coordinates read 0.
void GetPixelRow(int16_t x, int16_t y, int16_t count, uint8_t* pixels);
// Sets a pixel in the pen colour through the pen mode.
void SetPixel(int16_t x, int16_t y);
