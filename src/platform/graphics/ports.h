// Ports: drawing contexts on bitmaps, their rectangles and pens.
#pragma once
#include "kit_types.h"

// Initialises a port on the screen bitmap with the defaults and makes it
// current: port and clip rectangles the whole screen, origin (0, 0), pen at
// (0, 0) in colour -1 (all bits: white) on back colour 0, replace mode for pen
// and text, solid pattern and lines, text aligned (0, 1), the built-in font.
void InitPort(_metaPort* port);
void SetPort(_metaPort* port);
void GetPort(_metaPort** port);
_metaPort* CurrentPort();
// Attaches a bitmap to the current port.
void PortBitmap(_bitmap* bitmap);
// Sets the current port's size: portRect becomes (0, 0, w-1, h-1).
void PortSize(int16_t width, int16_t height);
// Places the current port's local (0, 0) at (x, y) on its bitmap (pixels).
void MovePortTo(int16_t x, int16_t y);
// Clips the current port to r (local coordinates; kept in portClip as local
// pixels, so virtual coordinates switched on later do not move it). Drawing is
// clipped to this rectangle and to the bitmap, not to portRect.
void ClipRect(const _rect* r);
// The screen's rectangle (0, 0, width-1, height-1).
void ScreenRect(_rect* r);
// Virtual coordinates: VirtualRect maps r onto the current port's rectangle;
// SetLocal returns to pixel coordinates.
void VirtualRect(const _rect* r);
void SetLocal();

void PenColor(int32_t color);
void BackColor(int32_t color);
void PenMode(int16_t mode);
// Sets pen and text transfer modes together.
void RasterOp(int16_t mode);
void PenPattern(int16_t pattern);
void PenDash(int16_t dash);
void GetPenState(_penState* state);
void SetPenState(const _penState* state);

// The screen's bitmap (null before InitGrafix).
_bitmap* ScreenBitmap();
