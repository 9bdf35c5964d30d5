// Rows of pictures on their way between the kit's row images (a header, then
// one line per plane) and the files: the heap block that holds them and the
// conversions between bit planes and colour indices.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/graphics/kit_types.h"

// Size of the writers' row image, as ImageSize computed it.
extern int32_t Image_Size;

// A zero-filled heap block from the toolkit's allocator; null when memory
// ran out.
class HeapBlock {
public:
    explicit HeapBlock(size_t bytes);
    ~HeapBlock();
    HeapBlock(const HeapBlock&) = delete;
    HeapBlock& operator=(const HeapBlock&) = delete;
    uint8_t* get() const { return bytes_; }

private:
    uint8_t* bytes_;
};

inline imageHdr* image_header(uint8_t* image) { return reinterpret_cast<imageHdr*>(image); }
inline uint8_t* image_data(uint8_t* image) { return image + sizeof(imageHdr); }

// Bytes of one line of width pixels of bits each.
constexpr size_t line_bytes(int32_t width, int32_t bits) { return size_t(width * bits + 7) / 8; }

// One-bit plane of bit k of the indices, into plane_bytes bytes (the bits
// past width are zero).
void indices_to_plane(const uint8_t* indices, int width, int bit, uint8_t* plane, size_t plane_bytes);

// The kit's row layout: `planes` lines of row_bytes, each pixel bits wide;
// plane k holds bits k * bits and up of the pixel's index.
void indices_to_image_lines(const uint8_t* indices, int width, int bits, int planes,
                            size_t row_bytes, uint8_t* lines);
void image_lines_to_indices(const uint8_t* lines, int width, int bits, int planes,
                            size_t row_bytes, uint8_t* indices);
