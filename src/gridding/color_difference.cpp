#include "gridding/color_difference.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

double linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t gamma_encoded(double linear_channel) {
    const double c = linear_channel <= 0.0031308 ? 12.92 * linear_channel
                                                 : 1.055 * std::pow(linear_channel, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

constexpr double kDelta = 6.0 / 29.0;

// The CIELAB companding function and its inverse.
double f(double t) { return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3 * kDelta * kDelta) + 4.0 / 29.0; }
double f_inverse(double t) { return t > kDelta ? t * t * t : 3 * kDelta * kDelta * (t - 4.0 / 29.0); }

double hue_degrees(double b, double a) {
    if (a == 0 && b == 0) return 0;
    const double h = std::atan2(b, a) * kDegrees;
    return h < 0 ? h + 360 : h;
}

double sind(double degrees) { return std::sin(degrees / kDegrees); }

// The sum of cosines of the hue weighting T, from one cosine and sine of the
// hue by the multiple-angle formulas: it runs for every pair of colours the
// clustering compares, and four library cosines were a fifth of its time.
double hue_weighting(double hue_degrees) {
    constexpr double cos6 = 0.99452189536827329, sin6 = 0.10452846326765347;
    constexpr double cos30 = 0.86602540378443865, sin30 = 0.5;
    constexpr double cos63 = 0.45399049973954679, sin63 = 0.89100652418836788;
    const double h = hue_degrees / kDegrees;
    const double c = std::cos(h), s = std::sin(h);
    const double c2 = 2 * c * c - 1, s2 = 2 * s * c;
    const double c3 = c * (4 * c * c - 3), s3 = s * (3 - 4 * s * s);
    const double c4 = 2 * c2 * c2 - 1, s4 = 2 * s2 * c2;
    return 1 - 0.17 * (c * cos30 + s * sin30) + 0.24 * c2 + 0.32 * (c3 * cos6 - s3 * sin6) -
           0.20 * (c4 * cos63 + s4 * sin63);
}

// hypot's care for overflow is not needed for CIELAB's small numbers.
double length(double x, double y) { return std::sqrt(x * x + y * y); }
double pow7(double x) { return x * x * x * x * x * x * x; }

}  // namespace

Lab srgb_to_lab(uint8_t red, uint8_t green, uint8_t blue) {
    return srgb_real_to_lab(static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue));
}

Lab srgb_real_to_lab(double red, double green, double blue) {
    const double r = linear(red), g = linear(green), b = linear(blue);
    // sRGB to XYZ, then relative to the D65 white point.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

SrgbColor lab_to_srgb(const Lab& lab) {
    const double fy = (lab.L + 16) / 116;
    const double x = f_inverse(fy + lab.a / 500) * 0.95047;
    const double y = f_inverse(fy);
    const double z = f_inverse(fy - lab.b / 200) * 1.08883;
    return {gamma_encoded(3.2404542 * x - 1.5371385 * y - 0.4985314 * z),
            gamma_encoded(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z),
            gamma_encoded(0.0556434 * x - 0.2040259 * y + 1.0572252 * z)};
}

double ciede2000(const Lab& first, const Lab& second) {
    constexpr double k25_7 = 6103515625.0;  // 25^7
    const double c1 = length(first.a, first.b), c2 = length(second.a, second.b);
    const double c_mean = (c1 + c2) / 2;
    const double g = 0.5 * (1 - std::sqrt(pow7(c_mean) / (pow7(c_mean) + k25_7)));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double cp1 = length(a1, first.b), cp2 = length(a2, second.b);
    const double hp1 = hue_degrees(first.b, a1), hp2 = hue_degrees(second.b, a2);

    const double dL = second.L - first.L;
    const double dC = cp2 - cp1;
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
    double hp_mean = hp1 + hp2;
    if (cp1 * cp2 != 0) {
        if (std::fabs(hp1 - hp2) <= 180)
            hp_mean /= 2;
        else
            hp_mean = hp_mean < 360 ? (hp_mean + 360) / 2 : (hp_mean - 360) / 2;
    }

    const double t = hue_weighting(hp_mean);
    const double d_theta = 30 * std::exp(-((hp_mean - 275) / 25) * ((hp_mean - 275) / 25));
    const double rc = 2 * std::sqrt(pow7(cp_mean) / (pow7(cp_mean) + k25_7));
    const double l50 = (L_mean - 50) * (L_mean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double rt = -sind(2 * d_theta) * rc;

    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}
