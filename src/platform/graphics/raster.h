// Kit-internal pixel work shared by drawing, images and text: rectangles in
// bitmap coordinates, clipping, colour masks and the eight transfer modes.
#pragma once
#include <cstdint>
#include "kit_types.h"

namespace kit {

// Inclusive rectangle in bitmap coordinates, at full int precision.
struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x0 > x1 || y0 > y1; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Box Intersect(const Box& a, const Box& b);
Box ToBox(const _rect& r);
// The whole bitmap; empty when it has no pixel storage.
Box BitmapBounds(const _bitmap* bitmap);
// A rectangle given in the port's coordinates, placed on its bitmap.
Box PortRectOnBitmap(const _metaPort* port, const _rect& r);
// Where drawing in the port may change pixels: its clip rectangle cut to the bitmap.
Box DrawableBox(const _metaPort* port);

inline uint8_t* Row(const _bitmap* bitmap, int y) { return bitmap->rowTable[0][y]; }
// All colour bits of a pixel of the bitmap's reported format.
uint8_t PixelMask(const _bitmap* bitmap);
// A pen or back colour as pixel bits (-1 gives all bits).
inline uint8_t ColorBits(int32_t color, uint8_t mask) { return static_cast<uint8_t>(color) & mask; }

// Transfer modes: 0 replace, 1 OR, 2 XOR, 3 AND NOT (dest AND NOT src),
// 4-6 as 0-2 on the inverted source, 7 AND.
inline uint8_t Combine(int mode, uint8_t src, uint8_t dst, uint8_t mask) {
    switch (mode & 7) {
        case 0: return src & mask;
        case 1: return (dst | src) & mask;
        case 2: return (dst ^ src) & mask;
        case 3: return dst & ~src & mask;
        case 4: return ~src & mask;
        case 5: return (dst | ~src) & mask;
        case 6: return (dst ^ ~src) & mask;
        default: return dst & src & mask;
    }
}
// Combines n source pixels into dst through the mode.
void CombineSpan(uint8_t* dst, const uint8_t* src, int n, int mode, uint8_t mask);
// Combines one colour into n pixels through the mode.
void FillSpan(uint8_t* dst, int n, uint8_t color, int mode, uint8_t mask);

// Fill patterns: 0 clear, 3 grey dither (a checkerboard fixed to the bitmap),
// anything else solid.
inline bool PatternBit(int pattern, int x, int y) {
    if (pattern == 0) return false;
    if (pattern == 3) return ((x + y) & 1) == 0;
    return true;
}

// Called after changing pixels of a bitmap: the screen's gets presented again.
void NoteChanged(const _bitmap* bitmap);

}  // namespace kit
