/*
 * Checks the CIEDE2000 functions and the sRGB to Lab conversion against values obtained
 * independently. A published table pins the difference itself, and a second implementation working
 * openly in hue angles then serves as the yardstick for many random pairs. The same generated
 * pairs go through two tests: one wants the plain and squared differences to agree with the
 * yardstick, the other wants the lower bounds to stay at or below it. The conversion is tested
 * separately on a few known colours.
 */
#include "gridding/color_difference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct Pair {
    Lab first, second;
    double difference;
};

// The 34 test pairs published with the implementation notes of CIEDE2000
// by Sharma, Wu and Dalal (Color Research and Application 30, 2005),
// differences to four decimals. They cover the hue wrap-around, the
// mean-hue cases, achromatic colours and the rotation term.
const Pair kPublishedPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(Ciede2000, GivesThePublishedDifferenceOfEveryTestPairBothWays) {
    int number = 1;
    for (const Pair& p : kPublishedPairs) {
        // Half a unit of the table's fourth decimal: the rounding of the published value is the
        // only deviation allowed.
        EXPECT_NEAR(ciede2000(p.first, p.second), p.difference, 0.00005) << "pair " << number;
        EXPECT_NEAR(ciede2000(p.second, p.first), p.difference, 0.00005) << "pair " << number << " swapped";
        ++number;
    }
    // The counter starts at 1 and is raised after each pair, so 34 pairs leave it at 35. A row
    // lost from the table fails here.
    EXPECT_EQ(number, 35);
    // Equal colours must give exactly zero, with no rounding residue.
    EXPECT_EQ(ciede2000({40, 30, -20}, {40, 30, -20}), 0);
}

// CIEDE2000 as Sharma, Wu and Dalal write it, step by step in angles.
double ciede2000_by_angles(const Lab& x, const Lab& y) {
    const double deg = 180 / std::numbers::pi;
    const double c_mean = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2;
    // Stretches the a axis of weakly coloured pairs: g is 0.5 at zero chroma, about 0.146 at a
    // mean chroma of 25, and close to 0 for vivid colours.
    const double g = 0.5 * (1 - std::sqrt(std::pow(c_mean, 7) / (std::pow(c_mean, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
    const double c1 = std::hypot(a1, x.b), c2 = std::hypot(a2, y.b);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = std::atan2(b, a) * deg;
        // atan2 answers within -180 to 180, while the mean-hue cases below need hues from 0 to
        // 360.
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);
    double dh = 0;
    // Takes the shorter way round the circle: hues 350 and 10 give -340, which becomes 20. With a
    // grey on either side the hue means nothing and the difference stays 0.
    if (c1 * c2 != 0) dh = h2 - h1 > 180 ? h2 - h1 - 360 : h2 - h1 < -180 ? h2 - h1 + 360 : h2 - h1;
    const double dH = 2 * std::sqrt(c1 * c2) * std::sin(dh / 2 / deg);
    const double L = (x.L + y.L) / 2, C = (c1 + c2) / 2;
    double H = h1 + h2;
    // The mean must lie on the shorter arc too. Hues 350 and 10 sum to 360 and give 0, not 180;
    // 300 and 20 sum to 320 and give 340. With a grey, whose hue is 0, the sum is already the
    // other colour's hue.
    if (c1 * c2 != 0) H = std::fabs(h1 - h2) <= 180 ? H / 2 : H < 360 ? (H + 360) / 2 : (H - 360) / 2;
    const double T = 1 - 0.17 * std::cos((H - 30) / deg) + 0.24 * std::cos(2 * H / deg) +
                     0.32 * std::cos((3 * H + 6) / deg) - 0.20 * std::cos((4 * H - 63) / deg);
    // A bell around hue 275, in degrees: 30 at its top, about 11 at hue 300. This confines the
    // rotation term to the blues.
    const double theta = 30 * std::exp(-std::pow((H - 275) / 25, 2));
    const double rc = 2 * std::sqrt(std::pow(C, 7) / (std::pow(C, 7) + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(L - 50, 2) / std::sqrt(20 + std::pow(L - 50, 2));
    const double sc = 1 + 0.045 * C, sh = 1 + 0.015 * C * T;
    const double rt = -std::sin(2 * theta / deg) * rc;
    const double l = (y.L - x.L) / sl, c = (c2 - c1) / sc, h = dH / sh;
    // The cross term can be negative, but rt stays within 2 in size (rc is below 2 and the sine at
    // most that of 60 degrees), so the chroma and hue part never drops below zero.
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

// Pairs of every kind the searches meet: anywhere, near each other, a grey
// against a colour, hues near opposite, one hue at two chromas, and blues
// (where the rotation term is large).
std::vector<std::pair<Lab, Lab>> test_pairs() {
    // The fixed seed makes every call return the same pairs, so both tests that use them see the
    // same colours.
    std::mt19937 engine(11);
    std::uniform_real_distribution<double> lightness(0, 100), ab(-110, 110), near(-4, 4), unit(0, 1);
    std::vector<std::pair<Lab, Lab>> pairs;
    // The small offsets can carry a lightness out of range, such as 99 + 3, which is brought back
    // to 100.
    auto valid = [](Lab c) { return Lab{std::clamp(c.L, 0.0, 100.0), c.a, c.b}; };
    for (int i = 0; i < 20000; ++i) {
        const Lab x{lightness(engine), ab(engine), ab(engine)};
        const double s = 0.2 + 2 * unit(engine);
        const Lab blue{lightness(engine), 30 * unit(engine), -20 - 60 * unit(engine)};
        // The fourth entry turns the hue by about 180 degrees, with a tiny change of a that puts
        // it just to one side or the other, where the shorter way round flips. The fifth scales a
        // and b alike, so only chroma differs.
        const Lab others[] = {
            {lightness(engine), ab(engine), ab(engine)},
            {x.L + near(engine), x.a + near(engine), x.b + near(engine)},
            {lightness(engine), 0, 0},
            {x.L + near(engine), -x.a * (1 + near(engine) * 1e-7), -x.b},
            {x.L, x.a * s, x.b * s},
        };
        for (const Lab& y : others) pairs.push_back({x, valid(y)});
        pairs.push_back({blue, valid({blue.L + near(engine), blue.a + near(engine), blue.b + near(engine)})});
    }
    return pairs;
}

TEST(Ciede2000, AgreesWithTheAngleFormulasOnPairsOfEveryKind) {
    for (const auto& [x, y] : test_pairs()) {
        const double expected = ciede2000_by_angles(x, y);
        // The tolerance is absolute for small differences and relative for large ones. ASSERT
        // stops at the first bad pair instead of reporting up to 120000.
        ASSERT_NEAR(ciede2000(x, y), expected, 1e-10 * (1 + expected))
            << x.L << " " << x.a << " " << x.b << " / " << y.L << " " << y.a << " " << y.b;
        ASSERT_NEAR(ciede2000_squared(x, y), expected * expected, 1e-10 * (1 + expected * expected))
            << x.L << " " << x.a << " " << x.b << " / " << y.L << " " << y.a << " " << y.b;
    }
}

// The searches skip a colour whose lower bound passes the best so far: a
// bound above the difference would skip the nearest colour.
TEST(Ciede2000, LowerBoundsNeverPassTheDifference) {
    int tight = 0;
    const std::vector<std::pair<Lab, Lab>> pairs = test_pairs();
    for (const auto& [x, y] : pairs) {
        const double d = ciede2000_by_angles(x, y);
        ASSERT_LE(ciede2000_lower_bound_squared(x, y), d * d)
            << x.L << " " << x.a << " " << x.b << " / " << y.L << " " << y.a << " " << y.b;
        // Lightness alone is also a bound: the other terms add nothing negative, and dividing by
        // the largest weight gives the smallest lightness term possible.
        ASSERT_LE(std::fabs(x.L - y.L) / kLargestLightnessWeight, d);
        if (ciede2000_lower_bound(x, y) > 0.5 * d) ++tight;
    }
    // And it is worth having: most often within a factor of two.
    EXPECT_GT(tight, static_cast<int>(pairs.size()) / 2);
}

TEST(SrgbToLab, GivesTheReferenceValuesOfTheD65Primaries) {
    struct Case {
        uint8_t r, g, b;
        Lab lab;
    };
    // CIELAB of the sRGB primaries, white and black with the D65 white point.
    const Case cases[] = {
        {255, 255, 255, {100.0, 0.0, 0.0}},     {0, 0, 0, {0.0, 0.0, 0.0}},
        {255, 0, 0, {53.2408, 80.0925, 67.2032}}, {0, 255, 0, {87.7347, -86.1827, 83.1793}},
        {0, 0, 255, {32.2970, 79.1875, -107.8602}}, {128, 128, 128, {53.5850, 0.0, 0.0}},
    };
    for (const Case& c : cases) {
        const Lab lab = srgb_to_lab(c.r, c.g, c.b);
        // The casts to int print the channels as numbers; a uint8_t would be streamed as a
        // character.
        EXPECT_NEAR(lab.L, c.lab.L, 0.01) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(lab.a, c.lab.a, 0.01) << int(c.r) << " " << int(c.g) << " " << int(c.b);
        EXPECT_NEAR(lab.b, c.lab.b, 0.01) << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

}  // namespace
