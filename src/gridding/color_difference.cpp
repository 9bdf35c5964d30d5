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

double cosd(double degrees) { return std::cos(degrees / kDegrees); }
double sind(double degrees) { return std::sin(degrees / kDegrees); }
double pow7(double x) { return x * x * x * x * x * x * x; }

// cos 115 degrees: mean hues from 0 up to here have no rotation term.
constexpr double kRotationFreeCos = -0.42261826174069944;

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

double ciede2000_squared(const Lab& first, const Lab& second) {
    constexpr double k25_7 = 6103515625.0;  // 25^7
    // Best colours take this hundreds of thousands of times: the hue
    // difference and the mean hue come from the a'b' vectors (the chord
    // between them, the direction of their sum) instead of angles, so only
    // blues, whose rotation term needs the mean hue in degrees, take an
    // arc tangent. The values are the angle formulas' to rounding.
    const double c1 = std::sqrt(first.a * first.a + first.b * first.b);
    const double c2 = std::sqrt(second.a * second.a + second.b * second.b);
    const double c_mean7 = pow7((c1 + c2) / 2);
    const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + k25_7)));
    const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
    const double cp1 = std::sqrt(a1 * a1 + first.b * first.b), cp2 = std::sqrt(a2 * a2 + second.b * second.b);

    const double dL = second.L - first.L;
    const double dC = cp2 - cp1;
    // With the hue vectors v1 = C'2 (a'1, b1) and v2 = C'1 (a'2, b2), of one
    // length C'1 C'2: dH = 2 sqrt(C'1 C'2) sin(dh / 2) = |v1 - v2| / sqrt(C'1 C'2),
    // its sign that of the angle from v1 to v2; the mean hue is the
    // direction of v1 + v2 (the bisector of the shorter arc), or the one hue
    // when the other colour is grey.
    double dH2 = 0, sign = 1;
    double x = a1 + a2, y = first.b + second.b;
    const bool both_hued = cp1 * cp2 != 0;
    if (both_hued) {
        const double x1 = a1 * cp2, y1 = first.b * cp2, x2 = a2 * cp1, y2 = second.b * cp1;
        dH2 = ((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2)) / (cp1 * cp2);
        sign = x1 * y2 - y1 * x2 < 0 ? -1 : 1;
        x = x1 + x2;
        y = y1 + y2;
    }
    double c = 1, s = 0;  // cos and sin of the mean hue
    const double length = std::sqrt(x * x + y * y);
    constexpr double kOpposite = 1e-6;  // hues this near opposite: the angle rules decide
    if (both_hued && length < kOpposite * cp1 * cp2) {
        const double hp1 = hue_degrees(first.b, a1), hp2 = hue_degrees(second.b, a2);
        const double dh = hp2 - hp1;
        sign = dh > 180 || (dh < 0 && dh >= -180) ? -1 : 1;
        const double hp_mean = std::fabs(dh) <= 180 ? (hp1 + hp2) / 2
                               : hp1 + hp2 < 360   ? (hp1 + hp2 + 360) / 2
                                                   : (hp1 + hp2 - 360) / 2;
        c = cosd(hp_mean);
        s = sind(hp_mean);
    } else if (length > 0) {
        const double inverse = 1 / length;
        c = x * inverse;
        s = y * inverse;
    }

    const double L_mean = (first.L + second.L) / 2;
    const double cp_mean = (cp1 + cp2) / 2;
    const double c2h = c * c - s * s, s2h = 2 * s * c;
    const double c3h = c * c2h - s * s2h, s3h = s * c2h + c * s2h;
    const double c4h = c2h * c2h - s2h * s2h, s4h = 2 * s2h * c2h;
    static const double cos30 = cosd(30), sin30 = sind(30), cos6 = cosd(6), sin6 = sind(6);
    static const double cos63 = cosd(63), sin63 = sind(63);
    const double t = 1 - 0.17 * (c * cos30 + s * sin30) + 0.24 * c2h + 0.32 * (c3h * cos6 - s3h * sin6) -
                     0.20 * (c4h * cos63 + s4h * sin63);
    const double l50 = (L_mean - 50) * (L_mean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cp_mean;
    const double sh = 1 + 0.015 * cp_mean * t;
    const double l = dL / sl, cc = dC / sc;
    double sum = l * l + cc * cc + dH2 / (sh * sh);
    // The rotation term, 30 exp(-((h - 275) / 25)^2) degrees, is below any
    // rounding of the sum for mean hues of 0 to 115 degrees.
    if (s < 0 || c < kRotationFreeCos) {
        // The mean hue less 275 degrees, as the angle of its vector turned
        // back by 275 degrees: mostly within 90 degrees, where the arc
        // tangent of the ratio serves.
        static const double cos275 = cosd(275), sin275 = sind(275);
        const double along = c * cos275 + s * sin275, across = s * cos275 - c * sin275;
        const double from_275 = (along > 0 ? std::atan(across / along) : std::atan2(across, along)) * kDegrees;
        const double d_theta = 30 * std::exp(-(from_275 / 25) * (from_275 / 25));
        const double cp_mean7 = pow7(cp_mean);
        const double rc = 2 * std::sqrt(cp_mean7 / (cp_mean7 + k25_7));
        const double dH = sign * std::sqrt(dH2);
        sum += -sind(2 * d_theta) * rc * cc * (dH / sh);
    }
    return sum;
}

double ciede2000(const Lab& first, const Lab& second) { return std::sqrt(ciede2000_squared(first, second)); }
