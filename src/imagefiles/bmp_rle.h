// The run-length pixels of BMP pictures: RLE8 (8 bits a pixel) and RLE4
// (4 bits), rows from the bottom up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

// Decodes codes into width x height colour indices, the top row first;
// pixels that no code reaches (passed by an end of line, a jump or the end of
// the picture) stay 0. bits is 8 or 4. Null when done, else what is wrong: a
// format of the file's name. A code that runs past the row's padding to
// 32 bits, or a jump out of the picture, is damage; so are codes that end
// before the picture does without its end mark.
const char* decode_bmp_rle(std::span<const uint8_t> codes, int bits, size_t width, size_t height, uint8_t* indices);
