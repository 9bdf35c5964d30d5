// Colours as picture files store them (red, green, blue bytes) and as the kit
// holds them (16-bit channels): a byte b is b * 256, a channel v is v / 256.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"
#include "platform/graphics/palette_depth.h"

// Colours the readers hand to their callers; the load front end takes the
// rest of a larger colour map itself.
constexpr int kFilePaletteColors = 16;

inline void rgb_to_palette(const uint8_t* rgb, int count, _palData* palette) {
    for (int i = 0; i < count; ++i, rgb += 3)
        palette[i] = {uint16_t(rgb[0] << 8), uint16_t(rgb[1] << 8), uint16_t(rgb[2] << 8)};
}

inline void palette_to_rgb(const _palData* palette, int count, uint8_t* rgb) {
    for (int i = 0; i < count; ++i, rgb += 3) {
        rgb[0] = uint8_t(palette[i].palRed >> 8);
        rgb[1] = uint8_t(palette[i].palGreen >> 8);
        rgb[2] = uint8_t(palette[i].palBlue >> 8);
    }
}
