// How different two colours look: sRGB colours in CIELAB (D65 white) and
// the CIEDE2000 colour difference between two CIELAB colours.
#pragma once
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
// difference is never below the lightness term, whose weight S_L is at most
// 1 + 0.015 * 2500 / sqrt(2520).
inline double ciede2000_lower_bound(const Lab& first, const Lab& second) {
    constexpr double kLargestLightnessWeight = 1.7471;
    const double dL = first.L - second.L;
    return (dL < 0 ? -dL : dL) / kLargestLightnessWeight;
}
