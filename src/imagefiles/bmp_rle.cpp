#include "imagefiles/bmp_rle.h"

#include "imagefiles/picture_damage.h"

namespace {

// Where the next pixel goes: x along row y, counted from the bottom.
struct Cursor {
    size_t x = 0, y = 0;
};

// The i-th pixel of a run or of absolute bytes: a byte, or in RLE4 the
// high nibble then the low one.
uint8_t pixel_of(const uint8_t* bytes, size_t i, int bits, bool repeat) {
    if (bits == 8) return repeat ? bytes[0] : bytes[i];
    const uint8_t b = repeat ? bytes[0] : bytes[i / 2];
    return (i % 2 == 0) ? uint8_t(b >> 4) : uint8_t(b & 0x0F);
}

}  // namespace

const char* decode_bmp_rle(std::span<const uint8_t> codes, int bits, size_t width, size_t height, uint8_t* indices) {
    Cursor at;
    size_t i = 0;
    // Codes may fill a row up to its padding, as uncompressed rows have it;
    // those pixels are dropped.
    const size_t room = (width * size_t(bits) + 31) / 32 * 32 / size_t(bits);
    const auto put = [&](uint8_t v) {
        if (at.x < width) indices[(height - 1 - at.y) * width + at.x] = v;
        ++at.x;
    };
    while (at.y < height) {
        if (codes.size() - i < 2) return kDataEndsEarly;
        const size_t count = codes[i], value = codes[i + 1];
        i += 2;
        if (count > 0) {  // a run
            if (count > room - at.x) return kDataCorrupt;
            for (size_t k = 0; k < count; ++k) put(pixel_of(&codes[i - 1], k, bits, true));
        } else if (value == 0) {  // end of line
            at = {0, at.y + 1};
        } else if (value == 1) {  // end of picture
            return nullptr;
        } else if (value == 2) {  // a jump right and up
            if (codes.size() - i < 2) return kDataEndsEarly;
            const size_t dx = codes[i], dy = codes[i + 1];
            i += 2;
            if (dx > room - at.x || dy > height - at.y || (dy == height - at.y && dx > 0)) return kDataCorrupt;
            at = {at.x + dx, at.y + dy};
        } else {  // value pixels as they are, padded to a 16-bit word
            const size_t bytes = bits == 8 ? value : (value + 1) / 2;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (value > room - at.x) return kDataCorrupt;
            if (codes.size() - i < bytes) return kDataEndsEarly;
            for (size_t k = 0; k < value; ++k) put(pixel_of(&codes[i], k, bits, false));
            i += codes.size() - i < padded ? codes.size() - i : padded;
        }
    }
    return nullptr;
}
