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
// Its square, for searches that only compare differences.
double ciede2000_squared(const Lab& first, const Lab& second);
// The largest lightness weight S_L (at lightness 0 or 100), a little above
// 1 + 0.015 * 2500 / sqrt(2520): |dL| / kLargestLightnessWeight is a lower
// bound of the difference that takes no more than a subtraction.
constexpr double kLargestLightnessWeight = 1.7471;
// A lower bound of ciede2000(first, second)^2, for searches that skip
// colours which cannot be nearer than one found, from terms that take no
// angles: the lightness term (dL / S_L)^2 with the pair's own S_L, and the
// chroma and hue terms at least f (da^2 + db^2) / S_C^2. For that: a'
// stretches a, so da'^2 + db^2 >= da^2 + db^2, and that is dC'^2 + dH'^2;
// S_H <= S_C (T < 1.6); S_C <= 1 + 0.045 (C + 6.4) (g C never passes 6.38);
// and the rotation term takes at most the share 1 - f of the chroma and hue
// terms: with |R_T| <= 2 sin 60 degrees anywhere, f = 1 - sin 60; with b >= 0
// in both colours the mean hue lies within 0 to 180 degrees, where R_T is
// below 1.2e-6. Held a little below the bound against rounding.
inline double ciede2000_lower_bound_squared(const Lab& first, const Lab& second) {
    const double dL = first.L - second.L, da = first.a - second.a, db = first.b - second.b;
    const double l50 = (first.L + second.L) / 2 - 50;
    const double sl = 1 + 0.015 * l50 * l50 / std::sqrt(20 + l50 * l50);
    // The mean chroma, at most the root of the mean square.
    const double chroma = std::sqrt((first.a * first.a + first.b * first.b + second.a * second.a +
                                     second.b * second.b) / 2);
    const double sc = 1 + 0.045 * (chroma + 6.4);
    const double f = first.b >= 0 && second.b >= 0 ? 0.99999 : 0.1339;
    return (dL * dL / (sl * sl) + f * (da * da + db * db) / (sc * sc)) * (1 - 1e-12);
}
inline double ciede2000_lower_bound(const Lab& first, const Lab& second) {
    return std::sqrt(ciede2000_lower_bound_squared(first, second));
}
