// Kit-internal side of the pointer: the mouse position and buttons fed by the
// event pump, and drawing the pointer over a presented frame.
#pragma once
#include <cstdint>
#include "kit_types.h"

namespace kit {
// The mouse moved to (x, y) in screen pixels; the position is confined to LimitMouse.
void PointerMotion(int x, int y);
// Present position (screen pixels, confined) and buttons.
_point PointerPosition();
uint16_t PointerButtons();
void SetPointerButtons(uint16_t buttons);
// Whether the drawn pointer changed since the last ClearPointerChanged.
bool PointerChanged();
void ClearPointerChanged();
// Draws the pointer (when shown) into a frame of width x height indices using
// the given indices for its black and white pixels.
void DrawPointer(uint8_t* frame, int width, int height, uint8_t black, uint8_t white);
}  // namespace kit
