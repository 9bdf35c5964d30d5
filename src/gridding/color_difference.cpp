/*
 * Turns 8-bit colours into CIELAB and measures how far apart two of them look. srgb_to_lab undoes
 * the sRGB curve, passes through XYZ and applies f; ciede2000 weights the differences in
 * lightness, chroma and hue of two such results. Hues are in degrees, and no state is kept between
 * calls.
 */
#include "gridding/color_difference.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double linear(uint8_t channel) {
    const double c = channel / 255.0;
    // Channel 10 (0.039) is on the straight part near black, 11 (0.043) on the power curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The CIELAB companding function.
double f(double t) {
    constexpr double delta = 6.0 / 29.0;
    // Both branches give 6/29 at the threshold, so there is no jump; f(0) = 4/29 makes black's L
    // 116 * 4/29 - 16 = 0.
    return t > delta * delta * delta ? std::cbrt(t) : t / (3 * delta * delta) + 4.0 / 29.0;
}

double hue_degrees(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) * kDegrees;
    return h < 0 ? h + 360 : h;
}

double cosd(double degrees) { return std::cos(degrees / kDegrees); }
double sind(double degrees) { return std::sin(degrees / kDegrees); }
double pow7(double x) { return x * x * x * x * x * x * x; }

}  // namespace

Lab srgb_to_lab(uint8_t red, uint8_t green, uint8_t blue) {
    const double r = linear(red), g = linear(green), b = linear(blue);
    // sRGB to XYZ, then relative to the D65 white point.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double ciede2000(const Lab& first, const Lab& second) {
    constexpr double k25_7 = 6103515625.0;  // 25^7
    const double c1 = std::hypot(first.a, first.b), c2 = std::hypot(second.a, second.b);
    const double c_mean = (c1 + c2) / 2;
    // Runs from 0.5 for greys towards 0 for strong colours, so a is stretched most near the
    // neutral axis.
    const double g = 0.5 * (1 - std::sqrt(pow7(c_mean) / (pow7(c_mean) + k25_7)));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b), cp2 = std::hypot(a2, second.b);
    const double hp1 = hue_degrees(first.b, a1), hp2 = hue_degrees(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = cp2 - cp1;
    // Takes the short way round the circle: from 350 to 10 is 20, not -340. With a grey in the
    // pair it stays 0.
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = hp2 - hp1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * sind(dh / 2);

    const double L_mean = (first.L + second.L) / 2;
    const double cp_mean = (cp1 + cp2) / 2;
    // Hues 350 and 5 add up to 355 and average 357.5, not 177.5. A grey has hue 0, so then the sum
    // already is the other colour's hue.
    double hp_mean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(hp1 - hp2) <= 180)
            hp_mean /= 2;
        else
            hp_mean = hp_mean < 360 ? (hp_mean + 360) / 2 : (hp_mean - 360) / 2;
    }

    const double t = 1 - 0.17 * cosd(hp_mean - 30) + 0.24 * cosd(2 * hp_mean) + 0.32 * cosd(3 * hp_mean + 6) -
                     0.20 * cosd(4 * hp_mean - 63);
    const double d_theta = 30 * std::exp(-((hp_mean - 275) / 25) * ((hp_mean - 275) / 25));
    const double rc = 2 * std::sqrt(pow7(cp_mean) / (pow7(cp_mean) + k25_7));
    const double l50 = (L_mean - 50) * (L_mean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -sind(2 * d_theta) * rc;

    const double l = dL / sl, c = dC / sc, h = dH / sh;
    // rt stays above -2, so the cross term cannot make the sum negative. Swapping the colours
    // flips the signs of both c and h, which leaves the result the same.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}
