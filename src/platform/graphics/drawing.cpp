/*
 * Draws lines, boxes and single pixels into the bitmap of the current port. A drawing call takes a
 * snapshot of the port with CurrentPen, maps its local coordinates to bitmap ones and hands over
 * to Line, FillBox or Plot, which clip to the snapshot's drawable box and combine the colour with
 * the pixels in place. Box edges are inclusive on all sides. The move and line calls share the
 * port's pen location, so their order matters.
 */
#include "drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "coordinates.h"
#include "ports.h"
#include "raster.h"

namespace {

using kit::Box;

// Dash style 4: dashes and gaps of this many pixels each.
constexpr int kDashLength = 2;

// The pen of the current port, resolved against its bitmap.
struct Pen {
    _bitmap* bitmap;
    Box drawable;
    uint8_t mask, color, back;
    int mode, dash;
};

// Returns false without a port, a bitmap or a drawable pixel; fields may then be unset, so callers
// must not read the pen. After true, CurrentPort() is known to be non-null, which is why callers
// pass it on unchecked.
bool CurrentPen(Pen& pen) {
    const _metaPort* port = CurrentPort();
    if (!port || !port->portBMap) return false;
    pen.bitmap = port->portBMap;
    pen.drawable = kit::DrawableBox(port);
    if (pen.drawable.empty()) return false;
    pen.mask = kit::PixelMask(pen.bitmap);
    pen.color = kit::ColorBits(port->pnColor, pen.mask);
    pen.back = kit::ColorBits(port->bkColor, pen.mask);
    pen.mode = port->pnMode;
    pen.dash = port->pnDash;
    return true;
}

// With style 4, steps 0 and 1 are drawn, 2 and 3 skipped, 4 and 5 drawn.
bool InDash(const Pen& pen, int step) { return pen.dash != 4 || (step / kDashLength) % 2 == 0; }

// Tells whether the pixel was written and leaves NoteChanged to the caller, so Line can note once
// for a whole run.
bool Plot(const Pen& pen, int x, int y) {
    const Box& d = pen.drawable;
    if (x < d.x0 || x > d.x1 || y < d.y0 || y > d.y1) return false;
    uint8_t& px = kit::Row(pen.bitmap, y)[x];
    px = kit::Combine(pen.mode, pen.color, px, pen.mask);
    return true;
}

// A line in bitmap coordinates, both ends included; the dash restarts at (x0, y0).
void Line(const Pen& pen, int x0, int y0, int x1, int y1) {
    const Box visible = kit::Intersect({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)},
                                       pen.drawable);
    if (visible.empty()) return;
    kit::NoteChanged(pen.bitmap);
    if (y0 == y1 && pen.dash != 4) {
        kit::FillSpan(kit::Row(pen.bitmap, y0) + visible.x0, visible.width(), pen.color, pen.mode, pen.mask);
        return;
    }
    // Straight lines visit only their visible pixels, each at its step from (x0, y0).
    if (x0 == x1 || y0 == y1) {
        for (int y = visible.y0; y <= visible.y1; ++y) {
            uint8_t* row = kit::Row(pen.bitmap, y);
            for (int x = visible.x0; x <= visible.x1; ++x)
                if (InDash(pen, std::abs(x - x0) + std::abs(y - y0)))
                    row[x] = kit::Combine(pen.mode, pen.color, row[x], pen.mask);
        }
        return;
    }
    // Bresenham's walk, with both axis tests using the error from before the move, so one step may
    // go diagonally. From (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0), (2,
    // 1), (3, 1). It starts at the unclipped end and lets Plot reject hidden pixels, which keeps
    // slope and dash phase.
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int step = 0;; ++step) {
        if (InDash(pen, step)) Plot(pen, x0, y0);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// Fills a box (bitmap coordinates) with a pattern: 1-bits in colour, 0-bits in
// back, both through the mode.
void FillBox(const Pen& pen, Box box, int pattern, uint8_t color, uint8_t back) {
    box = kit::Intersect(box, pen.drawable);
    if (box.empty()) return;
    // Pattern 3 alone varies by pixel; for the others the bit at (0, 0) stands for the whole box.
    const bool uniform = pattern != 3;
    const uint8_t only = kit::PatternBit(pattern, 0, 0) ? color : back;
    for (int y = box.y0; y <= box.y1; ++y) {
        uint8_t* row = kit::Row(pen.bitmap, y);
        if (uniform) {
            kit::FillSpan(row + box.x0, box.width(), only, pen.mode, pen.mask);
            continue;
        }
        // The pattern goes by bitmap position, not by offset in the box, so the dither of
        // adjoining boxes lines up.
        for (int x = box.x0; x <= box.x1; ++x)
            row[x] = kit::Combine(pen.mode, kit::PatternBit(pattern, x, y) ? color : back, row[x], pen.mask);
    }
    kit::NoteChanged(pen.bitmap);
}

void FillLocal(const _rect* r, int pattern) {
    Pen pen;
    if (!r || !CurrentPen(pen)) return;
    FillBox(pen, kit::PortRectOnBitmap(CurrentPort(), *r), pattern, pen.color, pen.back);
}

}  // namespace

void MoveTo(int16_t x, int16_t y) {
    if (_metaPort* port = CurrentPort()) port->pnLoc = {x, y};
}

void MoveRel(int16_t dx, int16_t dy) {
    if (_metaPort* port = CurrentPort())
        port->pnLoc = {static_cast<int16_t>(port->pnLoc.X + dx), static_cast<int16_t>(port->pnLoc.Y + dy)};
}

void LineTo(int16_t x, int16_t y) {
    _metaPort* port = CurrentPort();
    if (!port) return;
    Pen pen;
    if (CurrentPen(pen)) {
        const kit::BitmapPoint a = kit::MapToBitmap(port, port->pnLoc.X, port->pnLoc.Y);
        const kit::BitmapPoint b = kit::MapToBitmap(port, x, y);
        Line(pen, a.x, a.y, b.x, b.y);
    }
    // The location moves even when nothing could be drawn, so a chain of LineTo calls goes on from
    // the right place.
    port->pnLoc = {x, y};
}

void LineRel(int16_t dx, int16_t dy) {
    if (const _metaPort* port = CurrentPort())
        LineTo(static_cast<int16_t>(port->pnLoc.X + dx), static_cast<int16_t>(port->pnLoc.Y + dy));
}

// Every pixel of the outline is drawn once, so an XOR frame drawn twice vanishes.
void FrameRect(const _rect* r) {
    Pen pen;
    if (!r || !CurrentPen(pen)) return;
    const Box b = kit::PortRectOnBitmap(CurrentPort(), *r);
    if (b.empty()) return;
    // The rows take the corners and the sides run between them. A box 5 wide and 4 high gives 5 +
    // 5 + 2 + 2 = 14 pixels; the tests stop a box one pixel wide or high from being drawn over
    // twice.
    Line(pen, b.x0, b.y0, b.x1, b.y0);
    if (b.y1 > b.y0) Line(pen, b.x0, b.y1, b.x1, b.y1);
    if (b.y1 - b.y0 >= 2) {
        Line(pen, b.x0, b.y0 + 1, b.x0, b.y1 - 1);
        if (b.x1 > b.x0) Line(pen, b.x1, b.y0 + 1, b.x1, b.y1 - 1);
    }
}

void PaintRect(const _rect* r) {
    if (const _metaPort* port = CurrentPort()) FillLocal(r, port->pnPat);
}

void FillRect(const _rect* r, int16_t pattern) { FillLocal(r, pattern); }

// Always replaces, whatever the pen mode: erasing means the back colour.
void EraseRect(const _rect* r) {
    Pen pen;
    if (!r || !CurrentPen(pen)) return;
    pen.mode = 0;
    FillBox(pen, kit::PortRectOnBitmap(CurrentPort(), *r), 1, pen.back, pen.back);
}

void InvertRect(const _rect* r) {
    Pen pen;
    if (!r || !CurrentPen(pen)) return;
    // Mode 2 with all mask bits as the colour flips the pixel: under a mask of 15, 5 becomes 10.
    pen.mode = 2;
    FillBox(pen, kit::PortRectOnBitmap(CurrentPort(), *r), 1, pen.mask, pen.mask);
}

// Reads the bitmap whatever the clip rectangle; 0 outside the bitmap.
int32_t GetPixel(int16_t x, int16_t y) {
    const _metaPort* port = CurrentPort();
    if (!port || !port->portBMap) return 0;
    const kit::BitmapPoint b = kit::MapToBitmap(port, x, y);
    const Box bounds = kit::BitmapBounds(port->portBMap);
    if (b.x < bounds.x0 || b.x > bounds.x1 || b.y < bounds.y0 || b.y > bounds.y1) return 0;
    return kit::Row(port->portBMap, b.y)[b.x];
}

void GetPixelRow(int16_t x, int16_t y, int16_t count, uint8_t* pixels) {
    if (!pixels || count <= 0) return;
    std::memset(pixels, 0, static_cast<size_t>(count));
    const _metaPort* port = CurrentPort();
    if (!port || !port->portBMap) return;
    // Stops x + i from wrapping to negative coordinates: x = 32760 with count 20 gives n = 8, and
    // the other 12 stay 0.
    const int n = std::min<int>(count, INT16_MAX - x + 1);
    if (port->portVirtual) {
        // Virtual units do not map one to one onto pixels: each on its own.
        for (int i = 0; i < n; ++i) pixels[i] = static_cast<uint8_t>(GetPixel(static_cast<int16_t>(x + i), y));
        return;
    }
    const kit::BitmapPoint b = kit::MapToBitmap(port, x, y);
    // If b.x is -3, n is 10 and the bitmap starts at column 0, the copy skips 3 entries, which
    // stay 0, and fills the next 7.
    const Box inside = kit::Intersect({b.x, b.y, b.x + n - 1, b.y}, kit::BitmapBounds(port->portBMap));
    if (inside.empty()) return;
    std::memcpy(pixels + (inside.x0 - b.x), kit::Row(port->portBMap, b.y) + inside.x0,
                static_cast<size_t>(inside.width()));
}

void SetPixel(int16_t x, int16_t y) {
    Pen pen;
    if (!CurrentPen(pen)) return;
    const kit::BitmapPoint b = kit::MapToBitmap(CurrentPort(), x, y);
    if (Plot(pen, b.x, b.y)) kit::NoteChanged(pen.bitmap);
}
