// The PDF pattern as poppler reads it: pages counted by pdfinfo, the key's
// numbers and the symbols found as text by pdftotext, and grid lines, rules,
// fills, symbols and repeat bands where the page geometry puts them in
// pdftoppm's rendering. Also the cutting into pages and the symbols' characters.
#include "chart/pdf_pattern.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/pattern_pages.h"
#include "chart/symbol_characters.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/temp_dir.h"
#include "toolkit/message.h"

namespace {

namespace page = pattern_page;

using support::printed::layout_text;

// One page rendered at 4 pixels a point, so a point p lies at pixel 4p.
constexpr int kScale = 4;
support::RgbImage render(const support::TempDir& dir, const std::string& pdf, int number) {
    return support::printed::rendered_page(pdf, number, 72 * kScale, dir.file("page.ppm"));
}

int grey(const support::Rgb& p) { return (p.r + p.g + p.b) / 3; }

// Pixel of the point (x, y) in points.
support::Rgb at(const support::RgbImage& image, double x, double y) {
    return image.at(static_cast<int>(x * kScale), static_cast<int>(y * kScale));
}

const PatternColor kRed{200, 30, 30, U'■', "321", "Red"}, kNavy{20, 20, 90, U'○', "336", "Navy blue"},
    kPale{250, 240, 200, 0, "", ""};

// Columns by rows, each a colour index of the chart or -1.
PatternChart chart_of(int across, int down, std::vector<int> cells, std::vector<PatternColor> colors) {
    PatternChart chart;
    chart.title = "test chart";
    chart.stitches_x = across;
    chart.stitches_y = down;
    chart.cells = std::move(cells);
    chart.colors = std::move(colors);
    return chart;
}

TEST(PdfPattern, PagesOfAtMostTheChosenStitchesShareTheirOverlap) {
    struct Case {
        int total, per_page, overlap;
        std::vector<PageSpan> spans;
    };
    const Case cases[] = {
        {10, 10, 2, {{0, 10, 0}}},
        {11, 10, 2, {{0, 10, 0}, {8, 3, 2}}},
        {26, 10, 2, {{0, 10, 0}, {8, 10, 2}, {16, 10, 2}}},
        {27, 10, 2, {{0, 10, 0}, {8, 10, 2}, {16, 10, 2}, {24, 3, 2}}},
        {3, 1, 2, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},  // no room to repeat on a page of one
        {4, 3, 5, {{0, 3, 0}, {1, 3, 2}}},             // lowered to two
        {0, 10, 2, {}},
        {5, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<PageSpan> spans = page_spans(c.total, c.per_page, c.overlap);
        ASSERT_EQ(spans.size(), c.spans.size()) << c.total << " by " << c.per_page;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].first, c.spans[i].first) << c.total << " page " << i;
            EXPECT_EQ(spans[i].count, c.spans[i].count) << c.total << " page " << i;
            EXPECT_EQ(spans[i].repeated, c.spans[i].repeated) << c.total << " page " << i;
        }
    }
}

// Back stitches lie over the grid between their corners in their thread's
// colour, heavier than the rules; the key gives each thread's skein metres
// and skeins by hand: a cross (2 sqrt 2 + 2) sides, a back stitch twice its
// length, a side 1 inch on 1-count cloth, all 6 strands, nothing added.
TEST(PdfPattern, BackStitchesAreDrawnOverTheChartAndTheKeyGivesTheThreadToBuy) {
    support::TempDir dir;
    PatternChart chart = chart_of(10, 10, std::vector<int>(100, 0), {kPale, kNavy});
    chart.back_stitches = {{0, 5, 10, 5, 1}, {2, 2, 5, 6, 1}};
    PatternLayout layout;
    layout.cloth_count = 1;
    layout.thread = {6, 8, 0};
    const std::string pdf = dir.file("pattern.pdf");
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, layout), 0) << msg;

    std::string key;
    for (const char c : layout_text(pdf, 1))
        if (c != ' ' || (!key.empty() && key.back() != ' ')) key += c;
    // Pale: 100 x 4.828 x 0.0254 m = 12.26 m, two skeins of 8 m; navy: 2 x
    // (10 + 5) x 0.0254 m = 0.76 m, one skein, though it has no full stitch.
    EXPECT_NE(key.find(" 100 12.3 2\n"), std::string::npos) << key;
    EXPECT_NE(key.find("Navy blue 0 0.8 1\n"), std::string::npos) << key;
    EXPECT_NE(key.find("Thread: 6 of 6 strands on 1-count cloth, skeins of 8 m, 0% added"), std::string::npos)
        << key;

    const support::RgbImage image = render(dir, pdf, 2);
    const double square = page::kMostSquare;
    auto is_navy = [](const support::Rgb& p) { return p.r < 60 && p.g < 60 && p.b > 60; };
    auto is_pale = [](const support::Rgb& p) { return p.r > 200 && p.g > 200 && p.b > 150; };
    // Along the line from corner (0, 5) to (10, 5), a quarter square wide,
    // and the cloth's pale colour a third of a square off it.
    for (const double x : {1.5, 7.5, 8.5}) {
        const double px = page::kGridLeft + x * square, py = page::kGridTop + 5 * square;
        EXPECT_TRUE(is_navy(at(image, px, py))) << x;
        EXPECT_TRUE(is_navy(at(image, px, py + square / 10))) << x;
        EXPECT_TRUE(is_pale(at(image, px + square / 7, py + square / 3))) << x;
    }
    // The slanting one from (2, 2) to (5, 6) crosses row 4's middle at 3.875.
    const double y = page::kGridTop + 4.5 * square;
    EXPECT_TRUE(is_navy(at(image, page::kGridLeft + 3.875 * square, y)));
    EXPECT_TRUE(is_pale(at(image, page::kGridLeft + 4.3 * square, y)));
    EXPECT_TRUE(is_pale(at(image, page::kGridLeft + 3.45 * square, y)));
}

TEST(PdfPattern, AChartLargerThanAPageHasAKeyAndOnePageForEachPartOfIt) {
    support::TempDir dir;
    // 25 x 12 stitches: red everywhere but a navy column 3 and four
    // unstitched stitches in the bottom row.
    std::vector<int> cells(25 * 12, 0);
    for (int r = 0; r < 12; ++r) cells[r * 25 + 3] = 1;
    for (int q = 10; q < 14; ++q) cells[11 * 25 + q] = -1;
    const PatternChart chart = chart_of(25, 12, cells, {kRed, kNavy});
    PatternLayout layout;
    layout.page_stitches_x = layout.page_stitches_y = 10;
    layout.cloth_count = 16;
    const std::string pdf = dir.file("pattern.pdf");
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, layout), 0) << msg;

    // Columns 1-10, 9-18, 17-25 by rows 12-3, 4-1: six chart pages.
    EXPECT_EQ(support::printed::pages(pdf), 7);
    const std::string key = layout_text(pdf, 1);
    // 300 stitches less 12 navy and 4 unstitched; 25 and 12 stitches at 16
    // to the inch are 3.97 and 1.91 cm.
    EXPECT_NE(key.find("■"), std::string::npos) << key;
    EXPECT_NE(key.find("○"), std::string::npos) << key;
    EXPECT_NE(key.find("321"), std::string::npos) << key;
    EXPECT_NE(key.find("Navy blue"), std::string::npos) << key;
    EXPECT_NE(key.find(" 284 "), std::string::npos) << key;
    EXPECT_NE(key.find(" 12 "), std::string::npos) << key;
    EXPECT_NE(key.find("Stitches in all: 296"), std::string::npos) << key;
    EXPECT_NE(key.find("Chart: 25 x 12 stitches"), std::string::npos) << key;
    EXPECT_NE(key.find("On 16-count cloth (16 stitches per inch): 4.0 x 1.9 cm"), std::string::npos) << key;

    EXPECT_NE(layout_text(pdf, 2).find("Columns 1-10, rows 3-12"), std::string::npos);
    const std::string last = layout_text(pdf, 7);
    EXPECT_NE(last.find("Columns 17-25, rows 1-4"), std::string::npos) << last;
    // Red's symbol once in each of its 9 x 4 squares there.
    int symbols = 0;
    for (size_t at = last.find("■"); at != std::string::npos; at = last.find("■", at + 1)) ++symbols;
    EXPECT_EQ(symbols, 36) << last;

    // Page 2 repeats nothing; page 3 (columns 9-18) repeats two columns and
    // page 5 (rows 4-1) two rows: the bands beside the grid are shaded there.
    const double square = page::kMostSquare;  // 10 stitches leave room for the largest
    const double column_band_y = page::kGridTop - page::kBand / 2, row_band_x = page::kGridLeft - page::kBand / 2;
    const support::RgbImage first = render(dir, pdf, 2);
    EXPECT_GT(grey(at(first, page::kGridLeft + square / 2, column_band_y)), 240);
    EXPECT_GT(grey(at(first, row_band_x, page::kGridTop + square / 2)), 240);
    const support::RgbImage second = render(dir, pdf, 3);
    EXPECT_NEAR(grey(at(second, page::kGridLeft + square * 1.5, column_band_y)), 153, 3);
    EXPECT_GT(grey(at(second, page::kGridLeft + square * 2.5, column_band_y)), 240);
    const support::RgbImage below = render(dir, pdf, 5);
    EXPECT_NEAR(grey(at(below, row_band_x, page::kGridTop + square * 1.5)), 153, 3);
    EXPECT_GT(grey(at(below, row_band_x, page::kGridTop + square * 2.5)), 240);
    EXPECT_GT(grey(at(below, page::kGridLeft + square / 2, column_band_y)), 240);
}

TEST(PdfPattern, GridRulesSymbolsAndFillsStandWhereTheChartPutsThem) {
    support::TempDir dir;
    // 5 x 5 stitches, rules every 2: heavy lines after columns 2 and 4
    // counted from the left, and after rows 2 and 4 counted from the
    // bottom: below the first and the third row from the top.
    //   R N R R P
    //   R - R R R
    //   R R R R R
    //   R R R R N
    //   R R R R R
    const std::vector<int> cells = {0, 1, 0, 0, 2, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    PatternChart chart = chart_of(5, 5, cells, {kRed, kNavy, kPale});
    chart.rule_x = chart.rule_y = 2;
    chart.fill_colors = false;
    const std::string pdf = dir.file("grid.pdf");
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 0) << msg;
    EXPECT_EQ(support::printed::pages(pdf), 2);
    const support::RgbImage image = render(dir, pdf, 2);
    const double s = page::kMostSquare, x0 = page::kGridLeft, y0 = page::kGridTop;
    auto left = [&](int q) { return x0 + q * s; };
    auto top = [&](int r) { return y0 + r * s; };
    // An eighth of a square in from its top-left corner is clear of its
    // lines and its symbol.
    auto paper = [&](int r, int q) { return at(image, left(q) + s / 8, top(r) + s / 8); };
    auto centre = [&](int r, int q) { return at(image, left(q) + s / 2, top(r) + s / 2); };

    for (int r = 0; r < 5; ++r)
        for (int q = 0; q < 5; ++q) EXPECT_GT(grey(paper(r, q)), 245) << "no fill without colours: " << r << ", " << q;
    // The red square's ■ is black ink at its middle; navy's ○ is hollow, the
    // pale colour has no symbol and the unstitched square none either.
    EXPECT_LT(grey(centre(0, 0)), 40);
    EXPECT_LT(grey(centre(3, 3)), 40);
    EXPECT_GT(grey(centre(0, 1)), 245);
    EXPECT_GT(grey(centre(0, 4)), 245);
    EXPECT_GT(grey(centre(1, 1)), 245);
    // ○'s ring crosses the middle's row left and right of it.
    bool ring = false;
    for (double x = left(1) + 2; x < left(1) + s / 2 - 2; x += 0.25)
        ring = ring || grey(at(image, x, top(0) + s / 2)) < 100;
    EXPECT_TRUE(ring) << "navy's symbol in its square";

    // Lines at mid-height of row 2: the thin ones grey, 0.4 pt wide, the
    // rules black, 1 pt; the frame at both edges.
    const double y = top(2) + s / 2;
    auto line_darkness = [&](double x) {
        int darkest = 255;
        for (double dx = -0.5; dx <= 0.5; dx += 0.25) darkest = std::min(darkest, grey(at(image, x + dx, y)));
        return darkest;
    };
    EXPECT_LT(line_darkness(left(0)), 20) << "frame";
    EXPECT_GT(line_darkness(left(1)), 60) << "thin line";
    EXPECT_LT(line_darkness(left(1)), 200) << "thin line";
    EXPECT_LT(line_darkness(left(2)), 20) << "rule after column 2";
    EXPECT_GT(line_darkness(left(3)), 60);
    EXPECT_LT(line_darkness(left(4)), 20) << "rule after column 4";
    EXPECT_LT(line_darkness(left(5)), 20) << "frame";
    const double x = left(2) + s / 8;
    auto row_line = [&](int r) {
        int darkest = 255;
        for (double dy = -0.5; dy <= 0.5; dy += 0.25) darkest = std::min(darkest, grey(at(image, x, top(r) + dy)));
        return darkest;
    };
    EXPECT_LT(row_line(1), 20) << "four rows from the bottom: a rule";
    EXPECT_GT(row_line(2), 60) << "three rows from the bottom: thin";
    EXPECT_LT(row_line(3), 20) << "two rows from the bottom: a rule";
    EXPECT_GT(row_line(4), 60);
    EXPECT_LT(row_line(5), 20) << "frame";
    // Right of the grid the page is blank.
    EXPECT_GT(grey(at(image, left(5) + s / 2, y)), 250);

    // Filled, the squares take their colours, and the dark navy's symbol is white.
    chart.fill_colors = true;
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 0) << msg;
    const support::RgbImage filled = render(dir, pdf, 2);
    const support::Rgb red = at(filled, left(0) + s / 8, top(0) + s / 8), navy = at(filled, left(1) + s / 8, top(0) + s / 8);
    EXPECT_EQ(red, (support::Rgb{200, 30, 30}));
    EXPECT_EQ(navy, (support::Rgb{20, 20, 90}));
    EXPECT_EQ(at(filled, left(1) + s / 8, top(1) + s / 8), (support::Rgb{255, 255, 255})) << "unstitched";
    EXPECT_GT(grey(at(filled, left(0) + s / 2, top(0) + s / 2)), 220) << "dark red: a white ■";
    bool white_ring = false;
    for (double px = left(1) + 2; px < left(1) + s / 2 - 2; px += 0.25)
        white_ring = white_ring || grey(at(filled, px, top(0) + s / 2)) > 200;
    EXPECT_TRUE(white_ring) << "white ○ on navy";
}

TEST(PdfPattern, TextThatIsNotUtf8IsWrittenWithStandIns) {
    const std::pair<std::string, std::string> cases[] = {
        {"Z\xC3\xBCrich \xE2\x96\xA0 \xF0\x9F\x98\x80", "Z\xC3\xBCrich \xE2\x96\xA0 \xF0\x9F\x98\x80"},
        {"caf\xE9", "caf?"},                 // Latin-1
        {"\xC0\xAF", "??"},                  // overlong /
        {"\xED\xA0\x80", "???"},             // a surrogate
        {"\xE2\x96", "??"},                  // cut short
        {"\xF4\x90\x80\x80", "????"},        // past U+10FFFF
        {"\x80x", "?x"},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(valid_utf8(text), written) << text;

    // The title of a Latin-1 file name: the pattern is still written.
    support::TempDir dir;
    PatternChart chart = chart_of(1, 1, {0}, {kRed});
    chart.title = "caf\xE9.pcx";
    const std::string pdf = dir.file("title.pdf");
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 0) << msg;
    EXPECT_EQ(layout_text(pdf, 1).rfind("caf?.pcx\n", 0), 0u) << layout_text(pdf, 1);
}

TEST(PdfPattern, RefusalsLeaveTheirReasonAndNoFile) {
    support::TempDir dir;
    const std::string pdf = dir.file("refused.pdf");
    PatternChart chart = chart_of(2, 2, {0, 0, 0}, {kRed});
    EXPECT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 1);
    EXPECT_STREQ(msg, "There is no chart to write as a pattern");
    chart.cells.push_back(1);
    EXPECT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 1);
    EXPECT_STREQ(msg, "The chart has a stitch of no colour of its key");
    chart.cells.back() = 0;
    chart.colors.resize(21, kRed);
    EXPECT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 1);
    EXPECT_STREQ(msg, "A pattern's key holds at most 20 colours");
    chart.colors.resize(1);
    PatternLayout layout;
    layout.cloth_count = 0;
    EXPECT_EQ(write_pdf_pattern(pdf.c_str(), chart, layout), 1);
    EXPECT_STREQ(msg, "The pattern's page or cloth settings are out of range");
    EXPECT_FALSE(std::filesystem::exists(pdf));

    const std::string nowhere = dir.file("missing/pattern.pdf");
    EXPECT_EQ(write_pdf_pattern(nowhere.c_str(), chart, PatternLayout{}), 1);
    EXPECT_EQ(std::string(msg), "Cannot write " + nowhere + ": No such file or directory");

    // A pattern written over an old file replaces it, leaving no temporary.
    { std::ofstream(pdf) << "old"; }
    ASSERT_EQ(write_pdf_pattern(pdf.c_str(), chart, PatternLayout{}), 0) << msg;
    EXPECT_EQ(support::printed::pages(pdf), 2);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
