/*
 * Converts rows between colour indices, one byte a pixel, and packed bit lines whose leftmost
 * pixel sits in the highest bits.
 */
#include "imagefiles/picture_rows.h"

#include <cstring>

#include "toolkit/tool_memory.h"

int32_t Image_Size = 0;

HeapBlock::HeapBlock(size_t bytes) : bytes_(static_cast<uint8_t*>(tool_calloc(bytes, 1))) {}
HeapBlock::~HeapBlock() { tool_free(bytes_); }

void indices_to_plane(const uint8_t* indices, int width, int bit, uint8_t* plane, size_t plane_bytes) {
    std::memset(plane, 0, plane_bytes);
    // Pixel 10 goes to byte 1 under the mask 0x80 >> 2 = 0x20.
    for (int x = 0; x < width; ++x)
        if ((indices[x] >> bit) & 1) plane[x >> 3] |= uint8_t(0x80 >> (x & 7));
}

void indices_to_image_lines(const uint8_t* indices, int width, int bits, int planes,
                            size_t row_bytes, uint8_t* lines) {
    // The loops below only OR bits in, so the lines have to start at zero.
    std::memset(lines, 0, row_bytes * size_t(planes));
    const unsigned mask = (1u << bits) - 1;
    for (int k = 0; k < planes; ++k) {
        uint8_t* line = lines + size_t(k) * row_bytes;
        const int shift = k * bits;
        for (int x = 0; x < width; ++x) {
            // An index has 8 bits, so planes that start at bit 8 or higher stay zero.
            const unsigned value = shift < 8 ? (indices[x] >> shift) & mask : 0;
            const int bit = x * bits;
            // With 2 bits, pixel 5 starts at bit 10: byte 1, shifted left by 8 - 2 - 2 = 4. bits
            // must divide 8, or a pixel would straddle two bytes.
            line[bit >> 3] |= uint8_t(value << (8 - bits - (bit & 7)));
        }
    }
}

void image_lines_to_indices(const uint8_t* lines, int width, int bits, int planes,
                            size_t row_bytes, uint8_t* indices) {
    std::memset(indices, 0, size_t(width));
    const unsigned mask = (1u << bits) - 1;
    for (int k = 0; k < planes; ++k) {
        const uint8_t* line = lines + size_t(k) * row_bytes;
        const int shift = k * bits;
        if (shift >= 8) break;
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            const unsigned value = (line[bit >> 3] >> (8 - bits - (bit & 7))) & mask;
            indices[x] |= uint8_t(value << shift);
        }
    }
}
