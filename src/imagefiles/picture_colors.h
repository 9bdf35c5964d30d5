// A decoded picture reduced to the colours a display has: colour indices
// and a palette of at most that many entries. Transparent parts become
// white (partly transparent ones are blended over white).
#pragma once
#include <cstdint>
#include <vector>

#include "imagefiles/decoded_picture.h"
#include "model/full_colors.h"

struct ReducedColor {
    uint8_t r, g, b;
};

struct IndexedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;        // a byte a pixel, rows top to bottom
    std::vector<ReducedColor> palette;   // every index used has its entry
    std::vector<Rgb> full_colors;        // a quantised picture's own colours, pixel by pixel
    int reduction = 1;  // the file's width and height divided by it, rounded up
};

// colors: 2 to 256. A palette picture whose indices all fall below colors
// keeps its indices and colours; another picture of no more than colors
// distinct colours keeps its colours exactly (numbered as they first occur);
// any other is quantised with libimagequant, dithered only when asked, and
// keeps its own colours (made opaque) in full_colors. Quantised to 16
// colours or fewer with no two that text reads in (WCAG 4.5:1), it is
// quantised to two fewer, with black and white in the last two entries.
// False when the quantiser failed (memory). The picture is taken by value so
// that a caller done with it can move it in and its pixels be reused.
bool reduce_picture_colors(DecodedPicture picture, int colors, bool dither, IndexedPicture& out);
