// The ink of a chart's symbols follows the lightness of the square under
// them, for every kept colour: on a 256-colour display with 20 kept colours
// of a photo (many of them dark), every symbol is white on a square darker
// than L* 50 and black on a lighter one, never some other colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

// CIELAB L* of an sRGB colour, from its relative luminance.
double lightness(const support::Rgb& c) {
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : 24389.0 / 27 * y;
}

TEST(ChartInk, IsWhiteOnDarkSquaresAndBlackOnLightOnesForEveryKeptColour) {
    support::TempDir dir;
    const std::string photo = dir.file("rose.png"), chart = dir.file("chart.png");
    ASSERT_EQ(std::system(("convert rose: -resize 160x120! " + photo).c_str()), 0);
    support::RunOptions options;
    options.program = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
    options.args = {"-e:8", photo, "--colors", "20", "--stitches", "40x30", "--chart", chart, "--symbols",
                    "--numbering", "0"};
    const support::RunResult r = support::RunProgram(options);
    ASSERT_EQ(r.status, 0) << r.err;
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(chart, image));
    ASSERT_EQ(image.width, 321);  // 40 squares of 8 and the closing grid line

    int white_on_dark = 0, wrong = 0;
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 40; ++col) {
            const int left = col * 8 + 1, top = row * 8 + 1;
            const support::Rgb fill = image.at(left, top);
            const bool dark = lightness(fill) < 50;
            const support::Rgb ink = dark ? support::Rgb{255, 255, 255} : support::Rgb{0, 0, 0};
            for (int y = top; y < top + 7; ++y)
                for (int x = left; x < left + 7; ++x) {
                    const support::Rgb p = image.at(x, y);
                    if (p == fill) continue;
                    if (!(p == ink) && ++wrong <= 5)
                        ADD_FAILURE() << "square " << col << "," << row << " ink " << int{p.r} << "," << int{p.g} << ","
                                      << int{p.b} << " on " << int{fill.r} << "," << int{fill.g} << "," << int{fill.b};
                    if (dark && p == ink) ++white_on_dark;
                }
        }
    EXPECT_GT(white_on_dark, 0);
}

}  // namespace
