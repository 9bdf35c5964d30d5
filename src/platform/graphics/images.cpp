#include "images.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "coordinates.h"
#include "ports.h"
#include "raster.h"

namespace {

using kit::Box;

constexpr int kHeaderBytes = sizeof(imageHdr);

struct Format {
    int bits, planes;
};

// The bitmap's reported pixel format; storage formats the kit does not know
// read as one plane of 8 bits.
Format FormatOf(const _bitmap* bitmap) {
    const int bits = bitmap->pixBits, planes = bitmap->pixPlanes;
    if (bits < 1 || bits > 8 || planes < 1 || planes > kMaxPlanes || bits * planes > 8) return {8, 1};
    return {bits, planes};
}

int BytesPerRow(int width, int bits) { return (width * bits + 7) / 8; }

// imBits bits at bit position pos of a line, most significant bit first.
inline unsigned Field(const uint8_t* line, int pos, int bits) {
    const int byte = pos >> 3, shift = pos & 7;
    unsigned window = static_cast<unsigned>(line[byte]) << 8;
    if (shift + bits > 8) window |= line[byte + 1];
    return (window >> (16 - shift - bits)) & ((1u << bits) - 1);
}

inline void PutField(uint8_t* line, int pos, int bits, unsigned value) {
    const int byte = pos >> 3, shift = pos & 7;
    const unsigned window = value << (16 - shift - bits);
    line[byte] |= static_cast<uint8_t>(window >> 8);
    if (shift + bits > 8) line[byte + 1] |= static_cast<uint8_t>(window);
}

// Each byte of a one-bit plane line as its eight pixels, one byte each.
struct ByteToPixels {
    uint8_t pixels[256][8];
    ByteToPixels() {
        for (int b = 0; b < 256; ++b)
            for (int i = 0; i < 8; ++i) pixels[b][i] = static_cast<uint8_t>((b >> (7 - i)) & 1);
    }
};

// Adds the bits of a one-bit plane line, shifted to the plane's place, to
// the pixel values eight at a time: the whole bytes of n pixels. Returns
// how many pixels it did.
int AddWholeBytes(const uint8_t* line, int n, int shift, uint8_t* values) {
    static const ByteToPixels table;
    const int whole = n / 8;
    for (int j = 0; j < whole; ++j) {
        uint64_t add, have;
        std::memcpy(&add, table.pixels[line[j]], 8);
        std::memcpy(&have, values + 8 * j, 8);
        have |= add << shift;
        std::memcpy(values + 8 * j, &have, 8);
    }
    return whole * 8;
}

// The other way: bit `shift` of n pixels into the whole bytes of a one-bit
// plane line, eight pixels a step. Returns how many pixels it did.
int TakeWholeBytes(const uint8_t* pixels, int n, int shift, uint8_t* line) {
    // Gathers the low bit of each of eight bytes, the first byte's highest;
    // the first byte in memory is the lowest of a word on a little-endian CPU.
    static_assert(std::endian::native == std::endian::little);
    constexpr uint64_t kGather = 0x8040201008040201ull;
    const int whole = n / 8;
    for (int j = 0; j < whole; ++j) {
        uint64_t eight;
        std::memcpy(&eight, pixels + 8 * j, 8);
        eight = (eight >> shift) & 0x0101010101010101ull;
        line[j] = static_cast<uint8_t>((eight * kGather) >> 56);
    }
    return whole * 8;
}

Box Shifted(Box b, int dx, int dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

// Copies the source box to the destination box's top-left corner (the smaller
// size of the two), cut to both bitmaps and to clip, through the mode.
// Rows are taken in the order that keeps an overlapping copy on one bitmap right.
void CopyBoxes(const _bitmap* src, _bitmap* dst, const Box& from, const Box& to, const Box& clip,
               int mode) {
    const int w = std::min(from.width(), to.width()), h = std::min(from.height(), to.height());
    if (w <= 0 || h <= 0) return;
    const int ox = to.x0 - from.x0, oy = to.y0 - from.y0;
    Box target = kit::Intersect({to.x0, to.y0, to.x0 + w - 1, to.y0 + h - 1}, clip);
    target = kit::Intersect(target, kit::BitmapBounds(dst));
    target = kit::Intersect(target, Shifted(kit::BitmapBounds(src), ox, oy));
    if (target.empty()) return;
    const uint8_t mask = kit::PixelMask(dst);
    const bool plainCopy = (mode & 7) == 0 && (kit::PixelMask(src) & ~mask) == 0;
    const int n = target.width();
    // Only a copy within one bitmap can combine with pixels it has already
    // written; it combines from a copy of each source line.
    const bool sameBitmap = src == dst;
    std::vector<uint8_t> line(plainCopy || !sameBitmap ? 0 : n);
    const bool upward = sameBitmap && oy > 0;
    for (int i = 0; i < target.height(); ++i) {
        const int y = upward ? target.y1 - i : target.y0 + i;
        const uint8_t* s = kit::Row(src, y - oy) + target.x0 - ox;
        uint8_t* d = kit::Row(dst, y) + target.x0;
        if (plainCopy) {
            std::memmove(d, s, n);
        } else if (!sameBitmap) {
            kit::CombineSpan(d, s, n, mode, mask);
        } else {
            std::memcpy(line.data(), s, n);
            kit::CombineSpan(d, line.data(), n, mode, mask);
        }
    }
    kit::NoteChanged(dst);
}

constexpr Box kNoClip{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};

void EraseBox(const _metaPort* port, const Box& box) {
    const Box target = kit::Intersect(box, kit::DrawableBox(port));
    if (target.empty()) return;
    const uint8_t back = kit::ColorBits(port->bkColor, kit::PixelMask(port->portBMap));
    for (int y = target.y0; y <= target.y1; ++y)
        std::memset(kit::Row(port->portBMap, y) + target.x0, back, target.width());
    kit::NoteChanged(port->portBMap);
}

}  // namespace

int32_t ImageSize(const _rect* r) {
    const _metaPort* port = CurrentPort();
    if (!r || !port || !port->portBMap) return kHeaderBytes;
    const Format f = FormatOf(port->portBMap);
    const Box box = kit::PortRectOnBitmap(port, *r);
    if (box.empty()) return kHeaderBytes;
    const int64_t bytes = kHeaderBytes + int64_t{box.height()} * f.planes * BytesPerRow(box.width(), f.bits);
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

// Pixels outside the bitmap read as 0; the clip rectangle does not limit reading.
void ReadImage(const _rect* r, void* image) {
    const _metaPort* port = CurrentPort();
    if (!r || !image || !port || !port->portBMap) return;
    const _bitmap* bitmap = port->portBMap;
    const Format f = FormatOf(bitmap);
    Box box = kit::PortRectOnBitmap(port, *r);
    if (box.empty()) box = {0, 0, -1, -1};
    const int w = box.width(), h = box.height(), bpr = BytesPerRow(w, f.bits);
    const imageHdr header{static_cast<int16_t>(w), static_cast<int16_t>(h), 0, 0, static_cast<int16_t>(bpr),
                          static_cast<uint8_t>(f.bits), static_cast<uint8_t>(f.planes)};
    auto* out = static_cast<uint8_t*>(image);
    std::memcpy(out, &header, kHeaderBytes);
    uint8_t* data = out + kHeaderBytes;
    std::memset(data, 0, static_cast<size_t>(h) * f.planes * bpr);
    const Box bounds = kit::BitmapBounds(bitmap);
    const Box inside = kit::Intersect(box, bounds);
    if (inside.empty()) return;
    const unsigned fieldMask = (1u << f.bits) - 1;
    for (int y = inside.y0; y <= inside.y1; ++y) {
        const uint8_t* row = kit::Row(bitmap, y);
        uint8_t* rowImage = data + static_cast<size_t>(y - box.y0) * f.planes * bpr;
        if (f.bits == 8) {
            std::memcpy(rowImage + (inside.x0 - box.x0), row + inside.x0, inside.width());
            continue;
        }
        for (int k = 0; k < f.planes; ++k) {
            uint8_t* line = rowImage + k * bpr;
            const int shift = k * f.bits;
            int x = inside.x0;
            if (f.bits == 1 && (x - box.x0) % 8 == 0)
                x += TakeWholeBytes(row + x, inside.width(), shift, line + (x - box.x0) / 8);
            for (; x <= inside.x1; ++x)
                PutField(line, (x - box.x0) * f.bits, f.bits, (row[x] >> shift) & fieldMask);
        }
    }
}

// The image's own format (alignment, bits, planes) is honoured whatever the
// bitmap's; pixel bits beyond the bitmap's are dropped.
void WriteImage(const _rect* r, const void* image) {
    const _metaPort* port = CurrentPort();
    if (!r || !image || !port || !port->portBMap) return;
    imageHdr h;
    std::memcpy(&h, image, kHeaderBytes);
    if (h.imBits < 1 || h.imBits > 8 || h.imPlanes < 1 || h.imPlanes > kMaxPlanes || h.imBytes <= 0 ||
        h.imHeight <= 0)
        return;
    const Box box = kit::PortRectOnBitmap(port, *r);
    const int cols = std::min(box.width(), (h.imBytes * 8 - h.imAlign) / h.imBits);
    const int rows = std::min(box.height(), int{h.imHeight});
    if (cols <= 0 || rows <= 0) return;
    const Box target =
        kit::Intersect({box.x0, box.y0, box.x0 + cols - 1, box.y0 + rows - 1}, kit::DrawableBox(port));
    if (target.empty()) return;
    _bitmap* bitmap = port->portBMap;
    const uint8_t mask = kit::PixelMask(bitmap);
    const uint8_t* data = static_cast<const uint8_t*>(image) + kHeaderBytes;
    const int planes = std::min<int>(h.imPlanes, (8 + h.imBits - 1) / h.imBits);  // those that reach a bit
    std::vector<uint8_t> values(target.width());
    for (int y = target.y0; y <= target.y1; ++y) {
        const uint8_t* rowImage = data + static_cast<size_t>(y - box.y0) * h.imPlanes * h.imBytes;
        std::fill(values.begin(), values.end(), 0);
        for (int k = 0; k < planes; ++k) {
            const uint8_t* line = rowImage + k * h.imBytes;
            const int shift = k * h.imBits;
            const int first = h.imAlign + (target.x0 - box.x0) * h.imBits;
            int i = 0;
            if (h.imBits == 1 && first % 8 == 0) i = AddWholeBytes(line + first / 8, target.width(), shift, values.data());
            for (; i < target.width(); ++i)
                values[i] |= static_cast<uint8_t>(Field(line, first + i * h.imBits, h.imBits) << shift);
        }
        kit::CombineSpan(kit::Row(bitmap, y) + target.x0, values.data(), target.width(), port->pnMode, mask);
    }
    kit::NoteChanged(bitmap);
}

void CopyBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR, const _rect* clipR,
              int16_t mode) {
    if (!src || !dst || !srcR || !dstR) return;
    CopyBoxes(src, dst, kit::ToBox(*srcR), kit::ToBox(*dstR), clipR ? kit::ToBox(*clipR) : kNoClip, mode);
}

// Nearest pixel scaling. The source is taken first, so zooming part of a
// bitmap onto itself reads the pixels as they were.
void ZoomBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR, const _rect* clipR,
              int16_t mode) {
    if (!src || !dst || !srcR || !dstR) return;
    const Box from = kit::ToBox(*srcR), to = kit::ToBox(*dstR);
    if (from.empty() || to.empty()) return;
    Box target = kit::Intersect(to, kit::BitmapBounds(dst));
    if (clipR) target = kit::Intersect(target, kit::ToBox(*clipR));
    const Box readable = kit::Intersect(from, kit::BitmapBounds(src));
    if (target.empty() || readable.empty()) return;
    std::vector<uint8_t> source(static_cast<size_t>(readable.width()) * readable.height());
    for (int y = readable.y0; y <= readable.y1; ++y)
        std::memcpy(&source[static_cast<size_t>(y - readable.y0) * readable.width()],
                    kit::Row(src, y) + readable.x0, readable.width());
    const uint8_t mask = kit::PixelMask(dst);
    for (int y = target.y0; y <= target.y1; ++y) {
        const int sy = from.y0 + static_cast<int>(int64_t{y - to.y0} * from.height() / to.height());
        if (sy < readable.y0 || sy > readable.y1) continue;
        const uint8_t* s = &source[static_cast<size_t>(sy - readable.y0) * readable.width()];
        uint8_t* d = kit::Row(dst, y);
        for (int x = target.x0; x <= target.x1; ++x) {
            const int sx = from.x0 + static_cast<int>(int64_t{x - to.x0} * from.width() / to.width());
            if (sx >= readable.x0 && sx <= readable.x1) d[x] = kit::Combine(mode, s[sx - readable.x0], d[x], mask);
        }
    }
    kit::NoteChanged(dst);
}

// The pixels of r move to r offset by (dx, dy), clipped to the port; the part
// of r they no longer cover takes the back colour.
void ScrollRect(const _rect* r, int16_t dx, int16_t dy) {
    const _metaPort* port = CurrentPort();
    if (!r || !port || !port->portBMap) return;
    const Box from = kit::PortRectOnBitmap(port, *r);
    if (from.empty()) return;
    const kit::BitmapPoint moved = kit::MapToBitmap(port, r->Xmin + dx, r->Ymin + dy);
    const int ox = moved.x - from.x0, oy = moved.y - from.y0;
    const Box to = Shifted(from, ox, oy);
    const Box clip = kit::DrawableBox(port);
    CopyBoxes(port->portBMap, port->portBMap, from, to, clip, 0);
    // What of r the moved pixels leave: a band above or below, then one beside.
    int top = from.y0, bottom = from.y1;
    if (oy > 0) {
        EraseBox(port, {from.x0, from.y0, from.x1, std::min(from.y1, from.y0 + oy - 1)});
        top = from.y0 + oy;
    } else if (oy < 0) {
        EraseBox(port, {from.x0, std::max(from.y0, from.y1 + oy + 1), from.x1, from.y1});
        bottom = from.y1 + oy;
    }
    if (ox > 0)
        EraseBox(port, {from.x0, top, std::min(from.x1, from.x0 + ox - 1), bottom});
    else if (ox < 0)
        EraseBox(port, {std::max(from.x0, from.x1 + ox + 1), top, from.x1, bottom});
}
