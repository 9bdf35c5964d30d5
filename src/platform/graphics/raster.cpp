/*
 * Clips and combines pixels stored one byte each. Port rectangles become inclusive int boxes on
 * the bitmap and are cut to its edges; spans then pass through one of eight transfer modes under a
 * mask of the bitmap's colour bits. The span functions do no clipping, so callers must clip first,
 * and call NoteChanged once pixels have changed.
 */
#include "raster.h"

#include <algorithm>
#include <cstring>

#include "coordinates.h"
#include "ports.h"
#include "screen.h"

namespace kit {

// Boxes that do not meet come out with crossed edges, which empty() detects: x ranges 0..3 and
// 5..9 give x0 = 5, x1 = 3.
Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

Box ToBox(const _rect& r) { return {r.Xmin, r.Ymin, r.Xmax, r.Ymax}; }

Box BitmapBounds(const _bitmap* bitmap) {
    if (!bitmap || !bitmap->rowTable[0]) return {0, 0, -1, -1};
    return {0, 0, bitmap->pixWidth - 1, bitmap->pixHeight - 1};
}

Box PortRectOnBitmap(const _metaPort* port, const _rect& r) {
    const BitmapPoint a = MapToBitmap(port, r.Xmin, r.Ymin);
    const BitmapPoint b = MapToBitmap(port, r.Xmax, r.Ymax);
    return {a.x, a.y, b.x, b.y};
}

Box DrawableBox(const _metaPort* port) {
    Box clip = ToBox(port->portClip);
    // portClip is in local pixels, so the origin is added to place it on the bitmap; int fields
    // keep the sum from wrapping at 16 bits.
    clip.x0 += port->portOrgn.X;
    clip.x1 += port->portOrgn.X;
    clip.y0 += port->portOrgn.Y;
    clip.y1 += port->portOrgn.Y;
    return Intersect(clip, BitmapBounds(port->portBMap));
}

uint8_t PixelMask(const _bitmap* bitmap) {
    const int bits = bitmap->pixBits * bitmap->pixPlanes;
    // One bit on each of four planes gives 0x0F. The limits also keep the shift count between 1
    // and 7.
    return bits <= 0 || bits >= 8 ? 0xFF : static_cast<uint8_t>((1u << bits) - 1);
}

void CombineSpan(uint8_t* dst, const uint8_t* src, int n, int mode, uint8_t mask) {
    switch (mode & 7) {
        case 0: {
            // Eight pixels a step: pictures are written a row at a time in this mode.
            const uint64_t mask8 = mask * 0x0101010101010101ull;
            int i = 0;
            for (; i + 8 <= n; i += 8) {
                uint64_t eight;
                // Going through memcpy allows addresses that are not aligned to eight bytes.
                std::memcpy(&eight, src + i, 8);
                eight &= mask8;
                std::memcpy(dst + i, &eight, 8);
            }
            // Finishes what is left: n = 19 takes two steps of eight and three single pixels.
            for (; i < n; ++i) dst[i] = src[i] & mask;
            break;
        }
        case 1:
            for (int i = 0; i < n; ++i) dst[i] = (dst[i] | src[i]) & mask;
            break;
        case 2:
            for (int i = 0; i < n; ++i) dst[i] = (dst[i] ^ src[i]) & mask;
            break;
        case 3:
            for (int i = 0; i < n; ++i) dst[i] = dst[i] & ~src[i] & mask;
            break;
        default:
            for (int i = 0; i < n; ++i) dst[i] = Combine(mode, src[i], dst[i], mask);
    }
}

void FillSpan(uint8_t* dst, int n, uint8_t color, int mode, uint8_t mask) {
    // The count must be positive here, since memset would read a negative one as a huge unsigned
    // size.
    if (n <= 0) return;
    switch (mode & 7) {
        case 0: std::memset(dst, color & mask, n); break;
        // Like mode 0, this ignores the old pixels, so one byte value serves the whole span.
        case 4: std::memset(dst, ~color & mask, n); break;
        default:
            for (int i = 0; i < n; ++i) dst[i] = Combine(mode, color, dst[i], mask);
    }
}

// Drawing anywhere keeps a polling loop busy (off-screen rendering must not
// be slowed by idle waits); only the screen's pixels need presenting.
void NoteChanged(const _bitmap* bitmap) {
    if (bitmap && bitmap == ScreenBitmap())
        MarkScreenDirty();
    else
        NoteDrawing();
}

}  // namespace kit
