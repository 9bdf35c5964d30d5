#include "chart/chart_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chart/vekfont.h"
#include "editing/touchup.h"
#include "imagefiles/pcx.h"
#include "model/out_config.h"
#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"

namespace {

constexpr int kBlack = 0, kWhite = 15;
// Colour indices of the standard palette: red is dark, light cyan and light red light.
constexpr int kRed = 4, kLightCyan = 11, kLightRed = 12;

Window& source_window() { return windowarray[kSourceWindow]; }
Window& chart_window() { return windowarray[kOutputWindow]; }

int chart(int x, int y) { return chart_window().port->portBMap->rowTable[0][y][x]; }
int chart_w() { return chart_window().bitmap_width; }
int chart_h() { return chart_window().bitmap_height; }

bool glyph_ink(const Vekfont& font, int glyph, int gx, int gy) {
    return font.bitmap->rowTable[0][gy][glyph * font.glyph_w + gx] == kWhite;
}

class ChartRenderer : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(image_to_bitmap(&numbers_image, &numbers_font), 0);
        ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
        std::fill(std::begin(output_palette), std::end(output_palette), _palData{});
        std::copy(std::begin(default_palette), std::end(default_palette), output_palette);
        for (int k = 0; k < kSymbolMapSize; ++k) symbol_map[k] = static_cast<int8_t>(k);
        out_config = {};
        std::fill(std::begin(out_config.color_on), std::end(out_config.color_on), 1);
        out_config.fill_colors = 1;
        out_config.rule_x = out_config.rule_y = 10;
        output = {};
        squares(8, 8, 1);
    }
    void TearDown() override {
        ScreenSession::TearDown();
        free_localbits(&numbers_font.bitmap);
        free_localbits(&symbols_font.bitmap);
    }

    static void squares(int sx, int sy, int grid) {
        output.stitch_size_x = static_cast<int16_t>(sx);
        output.stitch_size_y = static_cast<int16_t>(sy);
        output.grid_lines = static_cast<uint8_t>(grid);
    }

    // The gridded source window with cols x rows stitches of w x h pixels:
    // stitch (q, r) has colour(q, r) at its sample point (its block's middle)
    // and `rest` (when not -1) in the other pixels of its block.
    static void open_source(int cols, int rows, const std::function<int(int, int)>& colour, int w = 1, int h = 1,
                            int rest = -1) {
        Window& s = source_window();
        s.width = s.bitmap_width = static_cast<int16_t>(cols * w);
        s.height = s.bitmap_height = static_cast<int16_t>(rows * h);
        ASSERT_EQ(open_window(&s), 0);
        for (int y = 0; y < rows * h; ++y)
            for (int x = 0; x < cols * w; ++x) {
                const bool sample = x % w == w / 2 && y % h == h / 2;
                s.port->portBMap->rowTable[0][y][x] =
                    static_cast<uint8_t>(sample || rest < 0 ? colour(x / w, y / h) : rest);
            }
        reduced = {static_cast<int16_t>(cols), static_cast<int16_t>(rows), static_cast<int16_t>(w),
                   static_cast<int16_t>(h), static_cast<int16_t>(cols * w), static_cast<int16_t>(rows * h), 0, 0, 0};
    }
};

TEST_F(ChartRenderer, SquaresTakeTheColourAtEachStitchsMiddleAndSwitchedOffOrForeignColoursStayWhite) {
    // Sample points hold the colours, the rest of each 4 x 3 block holds 0,
    // which would make the square white if read. Kept colour 5 (index 7) is
    // switched off; 0, 1, 14, 24 and 200 are no kept colours at all (14 is
    // the fixed dark grey); 23 is the last kept colour (the 16-colour bitmap
    // keeps its low four bits).
    const int colours[3][4] = {{2, 3, 4, 5}, {6, 7, 0, 14}, {24, 23, 200, 1}};
    const int shown[3][4] = {{2, 3, 4, 5}, {6, kWhite, kWhite, kWhite}, {kWhite, 23 & 15, kWhite, kWhite}};
    open_source(4, 3, [&](int q, int r) { return colours[r][q]; }, 4, 3, 0);
    out_config.color_on[7 - 2] = 0;
    for (int g : {1, 0}) {
        SCOPED_TRACE(g ? "grid" : "no grid");
        squares(6, 5, g);
        ASSERT_EQ(do_process(), 0);
        ASSERT_TRUE(chart_window().flags & WIN_OPEN);
        EXPECT_EQ(chart_w(), 24 + g);
        EXPECT_EQ(chart_h(), 15 + g);
        EXPECT_EQ(output.stitches_x, 4);
        EXPECT_EQ(output.stitches_y, 3);
        EXPECT_EQ(output.width, 24);
        EXPECT_EQ(output.height, 15);
        EXPECT_EQ(output.origin_x, 0);
        EXPECT_EQ(output.origin_y, 0);
        // Grid lines at x 0, 6, .., 24 and y 0, 5, 10, 15 cross every square,
        // the white ones too.
        for (int y = 0; y < chart_h(); ++y)
            for (int x = 0; x < chart_w(); ++x) {
                const bool line = g && (x % 6 == 0 || y % 5 == 0);
                const int want = line ? kBlack : shown[std::min(y / 5, 2)][std::min(x / 6, 3)];
                ASSERT_EQ(chart(x, y), want) << x << "," << y;
            }
    }
}

struct RuleCase {
    const char* name;
    uint8_t grid_rules, dotted, rule_x, rule_y;
    std::set<int> dotted_rows;     // n of the dotted horizontal lines, counted from the bottom
    std::set<int> dotted_columns;  // q of the dotted vertical lines, counted from the left
};

TEST_F(ChartRenderer, RulesMarkEveryNthLineCountedFromTheBottomAndLeftEdges) {
    // 5 x 5 squares of 6 pixels: the chart is 31 x 31, y1 = 30.
    const RuleCase cases[] = {
        {"solid grid, rules every 2", 1, 0, 2, 2, {2, 4}, {2, 4}},
        {"dotted grid, rules every 2", 1, 1, 2, 2, {1, 3, 5}, {1, 3, 5}},
        {"rules every 3 across, 2 down", 1, 0, 3, 2, {2, 4}, {3}},
        {"rule spacing 1", 1, 0, 1, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"rule spacing 1, dotted grid", 1, 1, 1, 1, {}, {}},
        {"dotted grid without rules", 0, 1, 2, 2, {}, {}},
    };
    open_source(5, 5, [](int, int) { return kLightCyan; });
    squares(6, 6, 1);
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        out_config.grid_rules = c.grid_rules;
        out_config.dotted = c.dotted;
        out_config.rule_x = c.rule_x;
        out_config.rule_y = c.rule_y;
        ASSERT_EQ(do_process(), 0);
        ASSERT_EQ(chart_w(), 31);
        // Dashes of two pixels start at the line's first end: the left end of
        // a horizontal line, the bottom end of a vertical one; the gaps are white.
        auto dashed = [](int from_start) { return (from_start / 2) % 2 == 0 ? kBlack : kWhite; };
        for (int n = 0; n <= 5; ++n) {
            const int y = 30 - 6 * n;
            for (int x = 0; x <= 30; ++x) {
                if (x % 6 == 0) continue;  // the vertical lines cross here
                ASSERT_EQ(chart(x, y), c.dotted_rows.count(n) ? dashed(x) : kBlack) << "row line " << n << " x " << x;
            }
        }
        for (int q = 0; q <= 5; ++q)
            for (int y = 0; y <= 30; ++y)
                ASSERT_EQ(chart(6 * q, y), c.dotted_columns.count(q) ? dashed(30 - y) : kBlack)
                    << "column line " << q << " y " << y;
        EXPECT_EQ(chart(3, 3), kLightCyan);
    }
}

TEST_F(ChartRenderer, ColourBarsAreTwoEmptyColumnsLeftOfTheChartThatBecomeStitchColumns) {
    open_source(3, 2, [](int, int) { return kLightCyan; });
    out_config.colorbars = 1;
    for (int g : {1, 0}) {
        SCOPED_TRACE(g ? "grid" : "no grid");
        squares(8, 8, g);
        ASSERT_EQ(do_process(), 0);
        EXPECT_EQ(chart_w(), 16 + 24 + g);
        EXPECT_EQ(chart_h(), 16 + g);
        // The strip: x 0 to 16, framed, split at x 8, a line at every row line;
        // without the grid it is only white room.
        for (int y = 0; y < chart_h(); ++y)
            for (int x = 0; x < 16; ++x) {
                const bool line = g && (x % 8 == 0 || y % 8 == 0);
                ASSERT_EQ(chart(x, y), line ? kBlack : kWhite) << x << "," << y;
            }
        EXPECT_EQ(chart(16 + g, g), kLightCyan);  // the first square of the chart
        EXPECT_EQ(output.origin_x, 0);
        EXPECT_EQ(output.width, 40);
        EXPECT_EQ(output.stitches_x, 5);
        EXPECT_EQ(output.stitches_y, 2);
    }
}

struct GlyphCase {
    const char* name;
    int colour;
    uint8_t fill, numeric;
    int8_t symbol;
    int ink, paper;  // -1 ink: no glyph
};

TEST_F(ChartRenderer, GlyphsAreInkedWhiteOnDarkFilledSquaresAndBlackOtherwiseWhereTouchUpPutsThemToo) {
    const GlyphCase cases[] = {
        {"dark, filled", kRed, 1, 0, 7, kWhite, kRed},
        {"dark, not filled", kRed, 0, 0, 7, kBlack, kWhite},
        {"light, filled", kLightCyan, 1, 0, 30, kBlack, kLightCyan},
        {"digit of a dark colour", kRed, 1, 1, 7, kWhite, kRed},
        {"no symbol", kRed, 1, 0, -1, -1, kRed},
    };
    out_config.symbols = 1;
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int kept = c.colour - 2;
        open_source(2, 1, [&](int q, int) { return q == 0 ? c.colour : kLightRed; });
        out_config.fill_colors = c.fill;
        out_config.numeric = c.numeric;
        symbol_map[kept] = c.symbol;
        ASSERT_EQ(do_process(), 0);
        EXPECT_EQ(colormap.intensity[c.colour], c.colour == kRed ? 1 : 0);
        // 5 x 5 symbols sit in the middle of the 7 x 7 inside, at x 2 to 6;
        // 3 x 5 digits at x 3 to 5; both at y 2 to 6.
        const Vekfont& font = c.numeric ? numbers_font : symbols_font;
        EXPECT_EQ(symbol_font, &font);
        const int glyph_left = c.numeric ? 3 : 2;
        EXPECT_EQ(fontoff_x, glyph_left);
        EXPECT_EQ(fontoff_y, 1);
        const int glyph = c.numeric ? kept : c.symbol;
        int inked = 0;
        for (int y = 1; y <= 7; ++y)
            for (int x = 1; x <= 7; ++x) {
                const int gx = x - glyph_left, gy = y - 2;
                const bool ink = c.ink >= 0 && gx >= 0 && gx < font.glyph_w && gy >= 0 && gy < 5 &&
                                 glyph_ink(font, glyph, gx, gy);
                inked += ink;
                ASSERT_EQ(chart(x, y), ink ? c.ink : c.paper) << x << "," << y;
            }
        EXPECT_EQ(inked > 0, c.ink >= 0);

        // Touching the square up in its own colour redraws it exactly.
        if (!c.fill) continue;
        _rect square = {1, 1, 7, 7};
        SetPort(chart_window().port);
        PenColor(c.colour);
        PaintRect(&square);
        touchup_color = static_cast<int16_t>(c.colour);
        touchup_stitch = square;
        output_touchup_redraw(&chart_window(), square);
        SetPort(theport);
        for (int y = 1; y <= 7; ++y)
            for (int x = 1; x <= 7; ++x) {
                const int gx = x - glyph_left, gy = y - 2;
                const bool ink = c.ink >= 0 && gx >= 0 && gx < font.glyph_w && gy >= 0 && gy < 5 &&
                                 glyph_ink(font, glyph, gx, gy);
                ASSERT_EQ(chart(x, y), ink ? c.ink : c.paper) << "touched up " << x << "," << y;
            }
    }
}

TEST_F(ChartRenderer, EdgesOnlyLeavesTheGlyphOutOfSquaresSurroundedByTheirOwnColour) {
    // A 3 x 3 block of red at columns 1 to 3, rows 1 to 3, on light red; the
    // light red column 5 holds interior squares too, but not (5, 3), whose
    // diagonal neighbour (4, 4) is yellow; the first and last rows and
    // columns never do.
    const std::set<std::pair<int, int>> interior = {{2, 2}, {5, 1}, {5, 2}};
    open_source(7, 5, [](int q, int r) {
        if (q == 4 && r == 4) return kLightCyan;
        return q >= 1 && q <= 3 && r >= 1 && r <= 3 ? kRed : kLightRed;
    }, 3, 2);
    out_config.symbols = 1;
    for (uint8_t edges_only : {1, 0}) {
        SCOPED_TRACE(edges_only ? "edges only" : "every square");
        out_config.edges_only = edges_only;
        ASSERT_EQ(do_process(), 0);
        for (int r = 0; r < 5; ++r)
            for (int q = 0; q < 7; ++q) {
                const int fill = chart(8 * q + 4, 8 * r + 1);  // above the glyph
                bool glyph = false;
                for (int y = 8 * r + 1; y <= 8 * r + 7; ++y)
                    for (int x = 8 * q + 1; x <= 8 * q + 7; ++x) glyph |= chart(x, y) != fill;
                EXPECT_EQ(glyph, !(edges_only && interior.count({q, r}))) << q << "," << r;
            }
    }
}

// A number as the chart writes it: the digits' left column and bottom row.
struct Number {
    int x, y;
    std::string digits;
};

struct NumberingCase {
    const char* name;
    uint8_t mode, colorbars;
    int cols, rows, sy;
    std::vector<Number> numbers;
};

TEST_F(ChartRenderer, NumbersStandBelowAndLeftOfTheChartInEachModeWithRowNumbersRightAligned) {
    // Rows of 8 x 8 squares get their number 2 above the square's bottom, in
    // three places from x 3 (hundreds 3, tens 7, units 11); columns 3 right of
    // the square's left, on the bitmap's last row.
    const std::vector<Number> twelve_rows = {
        {7, 6, "12"}, {7, 14, "11"}, {7, 22, "10"}, {11, 30, "9"}, {11, 38, "8"}, {11, 46, "7"},
        {11, 54, "6"}, {11, 62, "5"}, {11, 70, "4"}, {11, 78, "3"}, {11, 86, "2"}, {11, 94, "1"}};
    auto with_rows = [&](std::vector<Number> columns) {
        columns.insert(columns.end(), twelve_rows.begin(), twelve_rows.end());
        return columns;
    };
    const NumberingCase cases[] = {
        {"from the left: 1 to 8, then every fifth", 1, 0, 11, 12, 8,
         with_rows({{19, 103, "1"}, {27, 103, "2"}, {35, 103, "3"}, {43, 103, "4"}, {51, 103, "5"},
                    {59, 103, "6"}, {67, 103, "7"}, {75, 103, "8"}, {91, 103, "10"}})},
        {"from the right", 2, 0, 11, 12, 8,
         with_rows({{100, 103, "1"}, {92, 103, "2"}, {84, 103, "3"}, {76, 103, "4"}, {68, 103, "5"},
                    {60, 103, "6"}, {52, 103, "7"}, {44, 103, "8"}, {28, 103, "10"}})},
        {"outward from the middle, the odd last column unnumbered", 3, 0, 11, 12, 8,
         with_rows({{51, 103, "1"}, {59, 103, "1"}, {43, 103, "2"}, {67, 103, "2"}, {35, 103, "3"},
                    {75, 103, "3"}, {27, 103, "4"}, {83, 103, "4"}, {19, 103, "5"}, {91, 103, "5"}})},
        {"squares 5 high: rows 10 and 5 only", 1, 0, 11, 12, 5,
         {{19, 67, "1"}, {27, 67, "2"}, {35, 67, "3"}, {43, 67, "4"}, {51, 67, "5"}, {59, 67, "6"},
          {67, 67, "7"}, {75, 67, "8"}, {91, 67, "10"}, {7, 14, "10"}, {11, 39, "5"}}},
        {"one square, from the left", 1, 0, 1, 1, 8, {{19, 15, "1"}, {11, 6, "1"}}},
        {"one square, from the middle: no column number", 3, 0, 1, 1, 8, {{11, 6, "1"}}},
        {"colour bars between the row numbers and the chart", 1, 1, 3, 2, 8,
         {{35, 23, "1"}, {43, 23, "2"}, {51, 23, "3"}, {11, 6, "2"}, {11, 14, "1"}}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        open_source(c.cols, c.rows, [](int, int) { return kLightCyan; });
        squares(8, c.sy, 1);
        out_config.numbering = c.mode;
        out_config.colorbars = c.colorbars;
        ASSERT_EQ(do_process(), 0);
        const int bars = c.colorbars ? 16 : 0, y1 = c.rows * c.sy;
        ASSERT_EQ(chart_w(), 16 + bars + 8 * c.cols + 1);
        ASSERT_EQ(chart_h(), y1 + 7 + 1);
        EXPECT_EQ(output.origin_x, 16);

        // Both margins hold exactly these digits in black on white.
        std::vector<std::vector<int>> want(chart_h(), std::vector<int>(chart_w(), kWhite));
        for (const Number& n : c.numbers)
            for (size_t i = 0; i < n.digits.size(); ++i)
                for (int gy = 0; gy < 5; ++gy)
                    for (int gx = 0; gx < 3; ++gx)
                        if (glyph_ink(numbers_font, n.digits[i] - '0', gx, gy))
                            want[n.y - 4 + gy][n.x + 4 * static_cast<int>(i) + gx] = kBlack;
        for (int y = 0; y < chart_h(); ++y)
            for (int x = 0; x < chart_w(); ++x)
                if (x < 16 || y > y1) {
                    ASSERT_EQ(chart(x, y), want[y][x]) << x << "," << y;
                }
    }
}

TEST_F(ChartRenderer, RowNumbersOfThreeDigitsFillAllThreePlaces) {
    open_source(1, 100, [](int, int) { return kLightCyan; });
    out_config.numbering = 1;
    ASSERT_EQ(do_process(), 0);
    // Which of the places x 3, 7, 11 of row r's number line (y 8 r + 2 to 8 r + 6) hold ink.
    auto places = [](int r) {
        std::string inked;
        for (int place : {3, 7, 11}) {
            bool ink = false;
            for (int y = 8 * r + 2; y <= 8 * r + 6; ++y)
                for (int x = place; x < place + 3; ++x) ink |= chart(x, y) == kBlack;
            inked += ink ? '#' : '.';
        }
        return inked;
    };
    EXPECT_EQ(places(0), "###");   // 100
    EXPECT_EQ(places(1), ".##");   // 99
    EXPECT_EQ(places(90), ".##");  // 10
    EXPECT_EQ(places(91), "..#");  // 9
    EXPECT_EQ(places(99), "..#");  // 1
}

// Column 100 of 100 ends past the chart's right edge where its number would
// start: the number is moved left to be drawn whole; 95 stays in its place.
TEST_F(ChartRenderer, ColumnNumbersOfThreeDigitsAreDrawnWholeAtTheRightEdge) {
    open_source(100, 1, [](int, int) { return kLightCyan; });
    squares(8, 8, 1);
    out_config.numbering = 1;
    ASSERT_EQ(do_process(), 0);
    ASSERT_EQ(chart_w(), 16 + 800 + 1);
    const int baseline = chart_h() - 1;
    auto shows = [&](int x, const std::string& digits) {
        for (size_t i = 0; i < digits.size(); ++i)
            for (int gy = 0; gy < 5; ++gy)
                for (int gx = 0; gx < 3; ++gx)
                    if ((chart(x + 4 * static_cast<int>(i) + gx, baseline - 4 + gy) == kBlack) !=
                        glyph_ink(numbers_font, digits[i] - '0', gx, gy))
                        return false;
        return true;
    };
    EXPECT_TRUE(shows(chart_w() - 11, "100"));
    EXPECT_TRUE(shows(16 + 94 * 8 + 3, "95"));
}

// The screen with only the progress line "Row %3d" for row r, drawn by the
// kit the way the screen port draws text, at (160, 12 + cY).
std::vector<uint8_t> screen_with_progress(int r) {
    _metaPort* previous;
    GetPort(&previous);
    _metaPort* port = activate_new_port();
    EXPECT_EQ(init_port_bitmap(port, screenR.Xmax + 1, screenR.Ymax + 1), 0);
    SetPort(port);
    PenColor(kWhite);
    BackColor(kBlack);
    EraseRect(&port->portRect);
    char line[16];
    std::snprintf(line, sizeof line, "Row %3d", r);
    print_at(160, static_cast<int16_t>(12 + cY), line);
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= screenR.Ymax; ++y)
        pixels.insert(pixels.end(), port->portBMap->rowTable[0][y], port->portBMap->rowTable[0][y] + screenR.Xmax + 1);
    free_localbits(&port->portBMap);
    free_port(port);
    SetPort(previous);
    return pixels;
}

TEST_F(ChartRenderer, TheScreenIsClearedAndTheProgressLineCountsChartRows) {
    // Stitches of 4 x 4 source pixels: the last of three rows is row 2 (not 8).
    support::paint_test_pattern();
    open_source(2, 3, [](int, int) { return kLightCyan; }, 4, 4);
    ASSERT_EQ(do_process(), 0);
    EXPECT_EQ(support::screen_pixels(), screen_with_progress(2));
    EXPECT_EQ(CurrentPort(), theport);
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 0; }));
}

TEST_F(ChartRenderer, EscDuringALargeChartClosesTheOutputWindowAndKeepsTheNewSizes) {
    support::TempDir dir;
    const std::string shot = dir.file("progress.png");
    open_source(100, 200, [](int q, int r) { return 2 + (q + r) % 12; });
    out_config.numbering = 1;
    out_config.symbols = 1;
    output.origin_x = output.origin_y = 99;
    support::script("wait 40\nshot " + shot + "\nkey Esc\n");
    EXPECT_EQ(do_process(), 1);

    EXPECT_FALSE(chart_window().flags & WIN_OPEN);
    EXPECT_EQ(chart_window().port, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(output.stitches_x, 100);
    EXPECT_EQ(output.stitches_y, 200);
    EXPECT_EQ(output.width, 800);
    EXPECT_EQ(output.height, 1600);
    EXPECT_EQ(output.origin_x, 16);
    EXPECT_EQ(output.origin_y, 0);
    // The screen stays cleared (closing the window took the progress line too).
    const std::vector<uint8_t> screen = support::screen_pixels();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint8_t p) { return p == 0; }));

    // Just before the Esc the screen showed the chart part way through.
    support::RgbImage frame;
    ASSERT_TRUE(support::ReadPng(shot, frame));
    int shown_row = -1;
    for (int r = 0; r < 200 && shown_row < 0; ++r) {
        const std::vector<uint8_t> want = screen_with_progress(r);
        bool same = true;
        for (int y = 12; y <= 12 + cY && same; ++y)
            for (int x = 160; x < 160 + 7 * cX && same; ++x)
                same = frame.at(x, y) == (want[y * (screenR.Xmax + 1) + x] ? support::Rgb{255, 255, 255}
                                                                           : support::Rgb{0, 0, 0});
        if (same) shown_row = r;
    }
    EXPECT_GT(shown_row, 10);
    EXPECT_LT(shown_row, 199);
}

struct SizeCase {
    const char* name;
    int cols, rows, sx, sy;
    uint8_t numbering, colorbars;
    int width, height;  // of the bitmap, worked out without limits
};

TEST_F(ChartRenderer, AChartBeyondSixteenBitCoordinatesIsRefusedBeforeAnythingIsDrawn) {
    const SizeCase cases[] = {
        {"32767 wide", 16383, 1, 2, 2, 0, 0, 32767, 3},
        {"one stitch more", 16384, 1, 2, 2, 0, 0, 32769, 3},
        {"a product that wraps round to 64", 8200, 1, 8, 8, 0, 0, 65601, 9},
        {"the row numbers' margin tips it over", 16376, 1, 2, 2, 1, 0, 32769, 10},
        {"with the row numbers' margin, 32767", 16375, 1, 2, 2, 1, 0, 32767, 10},
        {"the colour bars tip it over", 16382, 1, 2, 2, 0, 1, 32769, 3},
        {"32767 high", 1, 5461, 2, 6, 0, 0, 3, 32767},
        {"one row more", 1, 5462, 2, 6, 0, 0, 3, 32773},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        close_window(&source_window());
        open_source(c.cols, c.rows, [](int, int) { return kLightCyan; });
        squares(c.sx, c.sy, 1);
        out_config.numbering = c.numbering;
        out_config.colorbars = c.colorbars;
        output.stitches_x = output.stitches_y = output.width = output.height = output.origin_x = 7;
        messages_on_stderr = true;
        ::testing::internal::CaptureStderr();
        const uint8_t status = do_process();
        const std::string reported = ::testing::internal::GetCapturedStderr();
        messages_on_stderr = false;
        const bool fits = c.width <= 32767 && c.height <= 32767;
        if (fits) {
            ASSERT_EQ(status, 0);
            EXPECT_EQ(reported, "");
            ASSERT_EQ(chart_w(), c.width);
            ASSERT_EQ(chart_h(), c.height);
            // The closing grid lines stand at the far edges.
            EXPECT_EQ(chart(c.width - 1, 0), kBlack);
            EXPECT_EQ(chart(c.width - 1 - c.sx / 2, c.height - 1 - (c.numbering ? 7 : 0)), kBlack);
            close_window(&chart_window());
        } else {
            EXPECT_EQ(status, 1);
            char expected[200];
            std::snprintf(expected, sizeof expected, kChartTooLarge, c.width, c.height, 32767);
            EXPECT_EQ(reported, std::string(expected) + "\n");
            EXPECT_FALSE(chart_window().flags & WIN_OPEN);
            // Nothing was stored, so no wrapped size either.
            for (int16_t kept : {output.stitches_x, output.stitches_y, output.width, output.height, output.origin_x})
                EXPECT_EQ(kept, 7);
        }
    }
}

// Dark is below half of the CIELAB lightness scale, L* 50 (a relative
// luminance of 0.1842), for every colour the chart can fill a square with.
TEST_F(ChartRenderer, DarknessIsALightnessBelowHalfForEveryChartColour) {
    _palData before[kChartColors];
    std::copy(output_palette, output_palette + kChartColors, before);
    auto set = [](int i, int r, int g, int b) {
        output_palette[i] = {uint16_t(r << 8), uint16_t(g << 8), uint16_t(b << 8)};
    };
    set(2, 118, 118, 118);  // L* 49.6
    set(3, 120, 120, 120);  // L* 50.4
    set(4, 255, 0, 0);      // L* 53: red takes black ink
    set(5, 0, 0, 255);      // L* 32
    set(20, 250, 250, 250);
    set(23, 40, 40, 40);
    determine_intensity();
    EXPECT_EQ(colormap.intensity[2], 1);
    EXPECT_EQ(colormap.intensity[3], 0);
    EXPECT_EQ(colormap.intensity[4], 0);
    EXPECT_EQ(colormap.intensity[5], 1);
    EXPECT_EQ(colormap.intensity[20], 0);
    EXPECT_EQ(colormap.intensity[23], 1);
    std::copy(before, before + kChartColors, output_palette);
}

std::string read_all(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST_F(ChartRenderer, ASavedChartReadsBackThroughNetpbmWithItsPixelsAndColours) {
    open_source(13, 11, [](int q, int r) { return 2 + (q * 3 + r) % 14; });
    out_config.symbols = out_config.grid_rules = out_config.colorbars = 1;
    out_config.numbering = 2;
    out_config.rule_x = 4;
    out_config.rule_y = 3;
    ASSERT_EQ(do_process(), 0);
    support::TempDir dir;
    const std::string pcx = dir.file("chart.pcx"), ppm = dir.file("chart.ppm");
    SetPort(chart_window().port);
    palette_to_PCX(output_palette, 4);
    ASSERT_EQ(pcx_write(pcx.c_str()), 0);
    SetPort(theport);
    ASSERT_EQ(std::system(("pcxtoppm " + pcx + " >" + ppm + " 2>/dev/null").c_str()), 0);
    support::RgbImage image;
    ASSERT_TRUE(support::ParsePpm(read_all(ppm), image));
    ASSERT_EQ(image.width, chart_w());
    ASSERT_EQ(image.height, chart_h());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const _palData& c = output_palette[chart(x, y)];
            ASSERT_EQ(image.at(x, y), (support::Rgb{uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8),
                                                    uint8_t(c.palBlue >> 8)}))
                << x << "," << y;
        }
}

}  // namespace
