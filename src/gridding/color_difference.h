// How different two colours look: sRGB colours in CIELAB (D65 white) and
// the CIEDE2000 colour difference between two CIELAB colours.
#pragma once
#include <cstdint>

struct Lab {
    double L, a, b;
};

// An 8-bit sRGB colour in CIELAB, with the D65 white of sRGB itself.
Lab srgb_to_lab(uint8_t red, uint8_t green, uint8_t blue);
// The CIEDE2000 difference (weights kL = kC = kH = 1); symmetric, 0 for
// equal colours, about 1 for a just noticeable difference.
double ciede2000(const Lab& first, const Lab& second);
