// The mouse pointer. It is drawn over the presented frame only: it is never
// part of the screen bitmap's pixels.
#pragma once
#include <cstdint>

// Starts the pointing device; returns 0 (the device code is accepted as is).
int16_t InitMouse(int16_t commPort);
void StopMouse();
// Nesting: the pointer shows when every HideCursor was matched by ShowCursor.
void HideCursor();
void ShowCursor();
bool CursorVisible();
void MoveCursor(int16_t x, int16_t y);
// Defines pointer shape `shape` from two 16 x 16 one-bit images (bit 15 is the
// leftmost pixel of a row): the first drawn in black, the second in white on top.
void DefineCursor(int16_t shape, int16_t hotX, int16_t hotY,
                  const uint16_t first[16], const uint16_t second[16]);
// Pointer shape per button combination (index: left 4, middle 2, right 1).
void CursorMap(const int16_t map[8]);
void TrackCursor(int16_t on);
// Confines the pointer (screen coordinates).
void LimitMouse(int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax);
void ScaleMouse(int16_t x, int16_t y);
