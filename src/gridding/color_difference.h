// How different two colours look: sRGB colours in CIELAB (D65 white) and
// the CIEDE2000 colour difference between two CIELAB colours.
#pragma once
#include <cmath>
#include <cstdint>

struct Lab {
    double L, a, b;
};

// An 8-bit sRGB colour in CIELAB, with the D65 white of sRGB itself.
Lab srgb_to_lab(uint8_t red, uint8_t green, uint8_t blue);
// The same for channels of 0 to 255 that need not be whole (a mean colour).
Lab srgb_real_to_lab(double red, double green, double blue);
// Back: the sRGB colour of a CIELAB colour, each channel rounded and held
// to 0 to 255 (a colour outside sRGB gets the nearest channels).
struct SrgbColor {
    uint8_t red, green, blue;
};
SrgbColor lab_to_srgb(const Lab& lab);
// The CIEDE2000 difference (weights kL = kC = kH = 1); symmetric, 0 for
// equal colours, about 1 for a just noticeable difference.
double ciede2000(const Lab& first, const Lab& second);
// A lower bound of ciede2000(first, second) from the lightness alone, for
// searches that skip colours which cannot be nearer than one found: the
// difference is never below its lightness term |dL| / S_L (the chroma, hue
// and rotation terms together are never negative, as the rotation factor is
// at most 2 in size). Held a little below that against rounding.
inline double ciede2000_lower_bound(const Lab& first, const Lab& second) {
    const double dL = first.L - second.L;
    const double l50 = (first.L + second.L) / 2 - 50;
    const double sl = 1 + 0.015 * l50 * l50 / std::sqrt(20 + l50 * l50);
    return (dL < 0 ? -dL : dL) / sl * (1 - 1e-12);
}
