// BMP pictures, read here: the headers of OS/2 (12 bytes) and Windows (40
// bytes and the longer V4 and V5), uncompressed pixels of 1, 4 or 8 bits
// through a palette or run-length coded ones of 4 or 8 bits, and of 16, 24
// or 32 bits with their channel masks. Embedded JPEG or PNG pixels are not
// read.
#include <algorithm>
#include <bit>
#include <climits>

#include "imagefiles/bmp_rle.h"
#include "imagefiles/byte_order.h"
#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_damage.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12, kInfoHeaderSize = 40;
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;

// Holds the header's values as stored, whichever header the file has. The defaults stand for what
// the 12-byte header leaves unsaid: no compression, no count of used colours and no masks.
struct BmpHeader {
    int64_t width = 0, height = 0;  // height < 0: rows top to bottom
    uint32_t bits = 0, compression = kRgb, colors_used = 0;
    uint32_t masks[4] = {};  // red, green, blue, alpha
    // Both offsets count from the start of the file. palette_entry is the size of one palette
    // colour in bytes: 3 after the 12-byte header, 4 after the longer ones.
    size_t palette_at = 0, palette_entry = 4, pixels_at = 0;
};

// One channel of a pixel through its mask, scaled to 8 bits.
struct Channel {
    uint32_t mask;
    int shift;
    uint32_t top;  // the mask's largest value
    explicit Channel(uint32_t m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), top(m ? (m >> shift) : 0) {}
    uint8_t of(uint32_t pixel, uint8_t absent) const {
        // read_row passes 255 as absent for alpha, so pixels without an alpha mask come out
        // opaque, and 0 for a missing colour.
        if (!mask) return absent;
        // 64 bits keep v * 255 from overflowing under a mask as wide as the pixel. With mask
        // 0x7C00 the shift is 10 and top is 31, so a stored 16 becomes 16 * 255 / 31 = 131.
        const uint64_t v = (pixel & mask) >> shift;
        return uint8_t(v >= top ? 255 : v * 255 / top);
    }
};

// Fills h; false when the header is cut short or its size is neither 12 nor at least 40. Width,
// height, bits and pixels_at are taken unchecked: decode_bmp must test them before use.
bool read_header(std::span<const uint8_t> file, BmpHeader& h) {
    if (file.size() < kFileHeaderSize + 4) return false;
    const uint8_t* b = file.data() + kFileHeaderSize;
    const uint32_t size = get_le32(b);
    if (size != kCoreHeaderSize && size < kInfoHeaderSize) return false;
    if (file.size() - kFileHeaderSize < size) return false;
    h.pixels_at = get_le32(file.data() + 10);
    h.palette_at = kFileHeaderSize + size;
    if (size == kCoreHeaderSize) {
        h.width = get_le16(b + 4);
        h.height = get_le16(b + 6);
        h.bits = get_le16(b + 10);
        h.palette_entry = 3;
        return true;
    }
    h.width = int32_t(get_le32(b + 4));
    h.height = int32_t(get_le32(b + 8));
    h.bits = get_le16(b + 14);
    h.compression = get_le32(b + 16);
    h.colors_used = get_le32(b + 32);
    if (h.compression == kBitfields) {
        // The masks follow a 40-byte header, and are part of the longer ones.
        if (size == kInfoHeaderSize) {
            if (file.size() < h.palette_at + 12) return false;
            h.palette_at += 12;
        } else if (size < kInfoHeaderSize + 12) {
            return false;  // longer than 40 bytes, yet too short for the masks
        }
        // The masks start 40 bytes into the header in both layouts, so one loop serves them. The
        // size checks above ensure that these 12 bytes are in the file.
        for (int i = 0; i < 3; ++i) h.masks[i] = get_le32(b + kInfoHeaderSize + 4 * i);
        // Only headers of 56 bytes or more have room for an alpha mask; otherwise it stays 0.
        if (size >= kInfoHeaderSize + 16) h.masks[3] = get_le32(b + kInfoHeaderSize + 12);
    } else if (h.bits == 16) {
        h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
    } else if (h.bits == 32) {
        // The fourth byte of uncompressed 32-bit pixels is unused.
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    }
    return true;
}

// Once this holds, bits is 1, 4, 8, 16, 24 or 32. The later code relies on that: the stride is
// above 0, and the shifts and divisions by bits are in range.
bool supported(const BmpHeader& h) {
    if (h.compression == kRgb) return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    if (h.compression == kRle8) return h.bits == 8;
    if (h.compression == kRle4) return h.bits == 4;
    return h.compression == kBitfields && (h.bits == 16 || h.bits == 32);
}

bool is_run_length(const BmpHeader& h) { return h.compression == kRle8 || h.compression == kRle4; }

constexpr const char* kDamagedHeader = "%s has a damaged BMP header";

// A colors_used of 0, or one beyond what the bits can index, means the full table: at 8 bits, both
// 0 and 300 give 256 entries.
bool read_palette(std::span<const uint8_t> file, const BmpHeader& h, DecodedPicture& out) {
    const uint32_t most = 1u << h.bits;
    const uint32_t count = h.colors_used && h.colors_used < most ? h.colors_used : most;
    if (h.palette_at > file.size() || (file.size() - h.palette_at) / h.palette_entry < count) return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* c = file.data() + h.palette_at + i * h.palette_entry;
        // Colours are stored blue first. The fourth byte, where entries have one, is ignored and
        // the colour made opaque.
        out.palette.push_back({c[2], c[1], c[0], 255});
    }
    return true;
}

// Unpacks the stored row at row into row y of out, whose indices or rgba must already have their
// full size.
void read_row(const uint8_t* row, const BmpHeader& h, const Channel (&channels)[4], size_t y, DecodedPicture& out) {
    const size_t width = size_t(out.width);
    if (h.bits <= 8) {
        uint8_t* indices = out.indices.data() + y * width;
        const int per_byte = 8 / int(h.bits);
        const unsigned mask = (1u << h.bits) - 1;
        for (size_t x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits: at 4 bits a pixel, x = 0 shifts by 4
            // and x = 1 by 0.
            const int shift = 8 - int(h.bits) * (int(x % size_t(per_byte)) + 1);
            indices[x] = uint8_t((row[x / size_t(per_byte)] >> shift) & mask);
        }
        return;
    }
    uint8_t* rgba = out.rgba.data() + y * width * 4;
    for (size_t x = 0; x < width; ++x, rgba += 4) {
        if (h.bits == 24) {
            const uint8_t* p = row + 3 * x;
            rgba[0] = p[2], rgba[1] = p[1], rgba[2] = p[0], rgba[3] = 255;
            continue;
        }
        const uint32_t pixel = h.bits == 16 ? get_le16(row + 2 * x) : get_le32(row + 4 * x);
        for (int c = 0; c < 4; ++c) rgba[c] = channels[c].of(pixel, c == 3 ? 255 : 0);
    }
}

}  // namespace

DecodeStatus decode_bmp(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return DecodeStatus::NotThisFormat;
    BmpHeader h;
    // damage is set ahead of each group of checks, so that a Damaged return from any of them
    // carries the fitting message.
    out.damage = kDamagedHeader;
    if (!read_header(file, h)) return DecodeStatus::Damaged;
    // A height of INT_MIN has no top-down size.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return DecodeStatus::Damaged;
    const bool top_down = h.height < 0;
    const int64_t height = top_down ? -h.height : h.height;
    if (!picture_fits(uint64_t(h.width), uint64_t(height), max_pixels)) {
        out.width = int(std::min<int64_t>(h.width, INT_MAX));
        out.height = int(height);
        return DecodeStatus::TooLarge;
    }
    out.width = int(h.width);
    out.height = int(height);
    out.damage = nullptr;
    // decode_bmp_rle places rows from the bottom up only, so a top-down run-length picture is
    // refused here.
    if (!supported(h) || (top_down && is_run_length(h))) return DecodeStatus::Unsupported;
    // Stored rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, which round up to 4
    // words, 16 bytes.
    const size_t stride = (size_t(h.width) * h.bits + 31) / 32 * 4;
    out.damage = kDataEndsEarly;
    if (h.pixels_at > file.size()) return DecodeStatus::Damaged;
    // Counts the whole rows left in the file, the last one's padding included, so read_row needs
    // no bounds checks. Run-length data has no size known beforehand; decode_bmp_rle checks it as
    // it goes.
    if (!is_run_length(h) && (file.size() - h.pixels_at) / stride < size_t(height)) return DecodeStatus::Damaged;
    const size_t pixels = size_t(h.width) * size_t(height);
    if (h.bits <= 8) {
        out.damage = "%s: the colour table ends early";
        if (!read_palette(file, h, out)) return DecodeStatus::Damaged;
        // The added indices are 0, the value that pixels skipped by the run-length codes keep.
        out.indices.resize(pixels);
    } else {
        out.rgba.resize(pixels * 4);
    }
    if (is_run_length(h)) {
        out.damage = decode_bmp_rle(file.subspan(h.pixels_at), int(h.bits), size_t(h.width), size_t(height),
                                    out.indices.data());
        return out.damage ? DecodeStatus::Damaged : DecodeStatus::Done;
    }
    out.damage = nullptr;
    const Channel channels[4] = {Channel(h.masks[0]), Channel(h.masks[1]), Channel(h.masks[2]), Channel(h.masks[3])};
    for (size_t r = 0; r < size_t(height); ++r) {
        // r counts rows as stored, y as shown: in a bottom-up picture of 3 rows, r = 0 goes to y =
        // 2.
        const size_t y = top_down ? r : size_t(height) - 1 - r;
        read_row(file.data() + h.pixels_at + r * stride, h, channels, y, out);
    }
    return DecodeStatus::Done;
}
