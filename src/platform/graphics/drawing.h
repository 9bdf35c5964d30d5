// Pen drawing and pixels in the current port, clipped to its clip rectangle.
#pragma once
#include "kit_types.h"

void MoveTo(int16_t x, int16_t y);
void MoveRel(int16_t dx, int16_t dy);
void LineTo(int16_t x, int16_t y);
void LineRel(int16_t dx, int16_t dy);
void FrameRect(const _rect* r);
// Fills with the pen pattern in the pen colour (1-bits) and back colour (0-bits).
void PaintRect(const _rect* r);
// Fills with the given pattern (0 clear: back colour, 1 solid: pen colour).
void FillRect(const _rect* r, int16_t pattern);
// Fills with the back colour.
void EraseRect(const _rect* r);
void InvertRect(const _rect* r);
int32_t GetPixel(int16_t x, int16_t y);
void SetPixel(int16_t x, int16_t y);
