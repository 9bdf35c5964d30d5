/*
 * Turns a printer's model letter into a sample layout, a conversion code and device colours, and
 * reduces grey levels to dots. The three switches must agree on their letters; R and unknown
 * letters fall to the RGB defaults.
 */
#include "platform/printer/colour_models.h"

#include <algorithm>

namespace printer {

SampleSpace SpaceOfModel(char model) {
    switch (model) {
    case 'G': return SampleSpace::Gray;
    case 'K': return SampleSpace::Gray1;
    case 'M':
    case 'Y': return SampleSpace::Cmyk;
    default: return SampleSpace::Rgb;
    }
}

int ConversionCode(char model) {
    switch (model) {
    case 'G': return 32;
    case 'K': return 80;
    case 'M': return 16;
    case 'Y': return 64;
    default: return 0;
    }
}

DeviceColour ConvertColour(char model, Rgb rgb) {
    const auto [r, g, b] = rgb;
    switch (model) {
    case 'G':
    // The weights add up to 1000 and the 500 rounds to nearest: pure red gives 76745 / 1000 = 76.
    case 'K': return {static_cast<uint8_t>((299 * r + 587 * g + 114 * b + 500) / 1000), 0, 0, 0};
    case 'M': return {static_cast<uint8_t>(255 - r), static_cast<uint8_t>(255 - g), static_cast<uint8_t>(255 - b), 0};
    case 'Y': {
        // Black is the smallest of the three complements, so the subtractions below cannot go
        // negative: (200, 100, 50) gives k 55 and 0, 100, 150.
        const uint8_t k = static_cast<uint8_t>(255 - std::max({r, g, b}));
        return {static_cast<uint8_t>(255 - r - k), static_cast<uint8_t>(255 - g - k),
                static_cast<uint8_t>(255 - b - k), k};
    }
    default: return {r, g, b, 0};
    }
}

bool DitherWhite(uint8_t grey, int x, int y) {
    static constexpr uint8_t kBayer[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
        {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
        {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
    };
    // Thresholds 2 .. 254: black stays black, white stays white.
    return grey >= kBayer[y & 7][x & 7] * 4 + 2;
}

}  // namespace printer
