// The chart through the whole program, by mouse and keyboard on the headless
// display: a gridded source loaded and its grid corrected, Generate Output
// through the output form, Save Output Brush, and the saved chart's pixels
// checked against the layout worked out by hand; Choose Symbols and Change
// Colors showing in the next chart; a saved chart loaded back as a gridded
// source with its grid deduced; Esc abandoning a large chart.
#include <gtest/gtest.h>

#include <cmath>

#include <string>

#include "chart/vekfont.h"
#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using namespace support::blocks;
using namespace support::user;

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF}, kBlack{0, 0, 0};

// Whether glyph index of a stored glyph strip has ink at (col, row).
template <int Bytes>
bool ink(const GlyphImage<Bytes>& image, int glyph_w, int index, int col, int row) {
    const int x = image.header.imAlign + index * glyph_w + col;
    return image.rows[row][0][x / 8] & (0x80 >> (x % 8));
}

// CIELAB L* of an sRGB colour, from its relative luminance.
double lightness(int r, int g, int b) {
    auto linear = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : 24389.0 / 27 * y;
}

// The glyph with its bottom-left pixel at (left, bottom): ink and paper.
template <int Bytes>
void expect_glyph(const RgbImage& chart, const GlyphImage<Bytes>& image, int glyph_w, int index, int left, int bottom,
                  Rgb ink_colour, Rgb paper) {
    for (int row = 0; row < kGlyphRows; ++row)
        for (int col = 0; col < glyph_w; ++col)
            ASSERT_EQ(chart.at(left + col, bottom - kGlyphRows + 1 + row),
                      ink(image, glyph_w, index, col, row) ? ink_colour : paper)
                << "glyph " << index << " at " << left << "," << bottom << ": " << col << "," << row;
}
void expect_digit(const RgbImage& chart, int digit, int left, int bottom) {
    expect_glyph(chart, numbers_image, 3, digit, left, bottom, kBlack, kWhite);
}

class ChartRoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::make_blocks_source(dir_)); }
    support::RunResult run(const std::string& script) {
        support::RunOptions options;
        options.script = "wait 100\n" + script + quit_discarding();
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    RgbImage decoded(const std::string& name) { return support::DecodeWithNetpbm("pcxtoppm", dir_.file(name)); }
    std::string shot(const std::string& name) { return "shot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }

    support::TempDir dir_;
};

// Stitch colours of the source, by row and column, and their kept colours
// (in rank order A B F E C D).
const support::blocks::Colour kSource[2][4] = {{A, A, B, C}, {D, E, F, A}};
const int kKept[2][4] = {{0, 0, 1, 4}, {5, 3, 2, 0}};

TEST_F(ChartRoad, SymbolsNumberingRulesAndColourBarsWhereTheLayoutPutsThem) {
    // The form: Output as Symbols ("o"), numbering 1 -> 3 ("r" twice),
    // Add Colorbars ("a"), rules every 2 squares both ways ("X", "Y").
    const std::string form = "key o\nkey r\nwait 5\nkey r\nwait 5\nkey a\nkey X\nwait 5\n" + retype("2") +
                             "key Y\nwait 5\n" + retype("2") + "key enter\nwait 100\n";
    const support::RunResult result =
        run(load_source("source.pcx") + "key g\nwait 50\n" + form + "key s\n" + choose_file("chart.pcx"));
    ASSERT_EQ(result.status, 0) << result.err;

    // 4 x 2 squares of 8 x 8 with grid lines: row numbers L = 16, colour
    // bars B = 16, so the chart starts at x0 = 32; column numbers N = 7 below.
    // 32 + 16 + 16 + 1 wide, 16 + 7 + 1 high.
    const RgbImage chart = decoded("chart.pcx");
    ASSERT_EQ(chart.width, 65);
    ASSERT_EQ(chart.height, 24);
    constexpr int x0 = 32, y1 = 16;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE("square " + std::to_string(col) + "," + std::to_string(row));
            const int left = x0 + col * 8, top = row * 8;
            const Rgb fill = rgb(kSource[row][col]);
            EXPECT_EQ(chart.at(left + 1, top + 1), fill);
            EXPECT_EQ(chart.at(left + 7, top + 7), fill);
            // Kept colour k has the default symbol_map[k]; dark colours (A, B,
            // E) get white ink, light ones black; 5 x 5 in the middle of the
            // 7 x 7 inside.
            const support::blocks::Colour& c = kSource[row][col];
            const int kept = kKept[row][col];
            const bool dark = lightness(c[0], c[1], c[2]) < 50;
            expect_glyph(chart, symbols_image, 5, symbol_map[kept], left + 2, top + 6, dark ? kWhite : kBlack, fill);
        }
    // Grid lines counted from the bottom and the left edge; with rules every
    // 2, line 2 from the bottom (y = 0) and lines 2 and 4 from the left
    // (x = 48, 64) are dotted, the others solid.
    auto column_has = [&](int x, Rgb c) {
        for (int y = 0; y <= y1; ++y)
            if (chart.at(x, y) == c) return true;
        return false;
    };
    auto row_has = [&](int y, Rgb c) {
        for (int x = x0; x <= 64; ++x)
            if (chart.at(x, y) == c) return true;
        return false;
    };
    for (int x : {32, 40, 56}) EXPECT_FALSE(column_has(x, kWhite)) << "solid at x " << x;
    for (int x : {48, 64}) EXPECT_TRUE(column_has(x, kWhite) && column_has(x, kBlack)) << "dotted at x " << x;
    for (int y : {8, 16}) EXPECT_FALSE(row_has(y, kWhite)) << "solid at y " << y;
    EXPECT_TRUE(row_has(0, kWhite) && row_has(0, kBlack)) << "dotted at y 0";
    // The colour-bar strip: framed from x 16 to 32, split at x 24, a line per
    // row boundary, the cells white.
    for (int y = 0; y <= y1; ++y) {
        EXPECT_EQ(chart.at(16, y), kBlack) << y;
        EXPECT_EQ(chart.at(24, y), kBlack) << y;
    }
    for (int x = 16; x <= 32; ++x)
        for (int y : {0, 8, 16}) EXPECT_EQ(chart.at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(chart.at(20, 4), kWhite);
    EXPECT_EQ(chart.at(28, 12), kWhite);
    // Numbering mode 3, outward from the middle xm = 48: column i at
    // xm - 8 i + 3 and xm + 8 (i - 1) + 3 on the baseline y1 + 7 = 23; rows
    // right-aligned in three digit places from x = 3, the bottom row 1.
    expect_digit(chart, 1, 43, 23);
    expect_digit(chart, 1, 51, 23);
    expect_digit(chart, 2, 35, 23);
    expect_digit(chart, 2, 59, 23);
    expect_digit(chart, 2, 11, 6);
    expect_digit(chart, 1, 11, 14);
    for (int x = 0; x < 11; ++x)
        for (int y = 0; y < 16; ++y) EXPECT_EQ(chart.at(x, y), kWhite) << "no tens or hundreds: " << x << "," << y;
}

TEST_F(ChartRoad, ChosenSymbolsAndMixedColoursShowInTheNextChartWhichLoadsBackAsASource) {
    // Choose Symbols: the table of 33 x 7 cells of 9 x 7 centred on the
    // 640 x 480 screen starts at (171, 215); kept colour 0 (row 1) gets
    // symbol 7 (column 9).
    const std::string symbols = "key c\nwait 50\n" + click(171 + 9 * 9 + 4, 215 + 7 + 3) + "key enter\nwait 50\n";
    // Change Colors: entry 2 (kept colour 0) is edited first; blue's "+"
    // held until it is full; the right button ends the panel.
    const std::string mixing =
        "key C\nwait 50\nmove 582 405\npress left\nwait 5000\nrelease left\nmove 5 5\npress right\nrelease right\nwait 50\n";
    // The chart with symbols, no numbering, no bars: its grid can be deduced.
    // (numbering 1 -> 2 -> 3 -> 0).
    const std::string form = "key o\nkey r\nwait 5\nkey r\nwait 5\nkey r\nwait 5\nkey enter\nwait 100\n";
    const support::RunResult result = run(load_source("source.pcx") + symbols + mixing + "key g\nwait 50\n" + form +
                                          "key s\n" + choose_file("chart.pcx") + "key l\n" + discard_changes() + choose_file("chart.pcx") +
                                          shot("deduced.png") + "key enter\nwait 50\n");
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage chart = decoded("chart.pcx");
    ASSERT_EQ(chart.width, 33);
    ASSERT_EQ(chart.height, 17);
    const Rgb mixed = rgb({A[0], A[1], 255});
    EXPECT_EQ(chart.at(1, 1), mixed) << "A with full blue";
    EXPECT_EQ(chart.at(8 + 1, 1), mixed);
    EXPECT_EQ(chart.at(3 * 8 + 1, 8 + 1), mixed) << "G's stitch, now A";
    EXPECT_EQ(chart.at(2 * 8 + 1, 1), rgb(B)) << "the other colours stay";
    // Full blue makes A light ((200 + 40 + 255) x 256 is not below 98301):
    // its symbol is now black.
    expect_glyph(chart, symbols_image, 5, 7, 2, 6, kBlack, mixed);
    expect_glyph(chart, symbols_image, 5, symbol_map[1], 2 * 8 + 2, 6, kWhite, rgb(B));

    // Loaded back: black grid line at the top-left, the next one 8 pixels
    // on: 8 x 8 squares, (33 - 1) / 8 by (17 - 1) / 8 stitches.
    const RgbImage deduced = image("deduced.png");
    auto field = [&](_rect area, const std::string& number) {
        EXPECT_TRUE(support::shows_text(deduced, kWhite, area, number)) << number;
        EXPECT_FALSE(support::shows_text(deduced, kWhite, area, number + "0")) << number;
    };
    field(kStitchesX, "4");
    field(kStitchesY, "2");
    field(kSizeX, "8");
    field(kSizeY, "8");
}

TEST_F(ChartRoad, EscAbandonsALargeChart) {
    // 200 x 150 stitches of one pixel (No Grid): a chart of 1600 x 1200
    // pixels, 150 rows; Esc typed right after OK ends it at its first row.
    support::RunOptions tool;
    tool.program = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
    tool.args = {std::string(TESSIVAR_SOURCE_DIR) + "/pictures/sailboat.pcx", "--source", dir_.file("large.pcx")};
    ASSERT_EQ(support::RunProgram(tool).status, 0);
    const support::RunResult result = run("key l\n" + choose_file("large.pcx") + "key n\nwait 5\nkey enter\nwait 50\n" +
                                          "key g\nwait 50\nkey enter\nkey Esc\nwait 200\n" + shot("abandoned.png") +
                                          "key s\nwait 50\n" + shot("no_save.png"));
    ASSERT_EQ(result.status, 0) << result.err;
    // No output window where it would open (160, 12), and Save Output Brush
    // stays disabled: "s" brings no file requester.
    const RgbImage abandoned = image("abandoned.png"), after = image("no_save.png");
    for (int y = 40; y < 470; y += 10)
        for (int x = 250; x < 630; x += 10) {
            ASSERT_EQ(abandoned.at(x, y), kBlack) << x << "," << y;
            ASSERT_EQ(after.at(x, y), kBlack) << x << "," << y;
        }
}

}  // namespace
