// tessivar-chart for knitters: a gauge of 22 stitches and 30 rows to 10 cm
// lays stitches of that shape over the picture, so the piece keeps its
// proportions, and draws cells of 30:22 in the chart (netpbm reads it) and
// in the PDF pattern (poppler renders it), with the knitted size in the key;
// a repeat tiles the source in the chart, the OXS file and the PDF.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chart/pdf_pattern.h"
#include "support/blocks_picture.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/xml_query.h"

namespace {

namespace page = pattern_page;
const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

// 200 x 100 pixels: red on the left, yellow on the right, as a PCX.
std::string two_halves(const support::TempDir& dir) {
    std::string ppm = "P6\n200 100\n255\n";
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) ppm += x < 100 ? std::string("\xC8\x1E\x1E", 3) : std::string("\xE6\xE6\x3C", 3);
    const std::string from = dir.write("halves.ppm", ppm), pcx = dir.file("halves.pcx");
    EXPECT_EQ(std::system(("ppmtopcx " + from + " > " + pcx + " 2>/dev/null").c_str()), 0);
    return pcx;
}

// Where a run of pixels matching is_line starts along a line of the image,
// each run once.
template <typename IsLine>
std::vector<int> line_positions(int count, IsLine is_line) {
    std::vector<int> at;
    for (int i = 0; i < count; ++i)
        if (is_line(i) && (i == 0 || !is_line(i - 1))) at.push_back(i);
    return at;
}

double mean_step(const std::vector<int>& at) {
    return at.size() < 2 ? 0 : double(at.back() - at.front()) / double(at.size() - 1);
}

TEST(KnittingTool, AGaugeGivesStitchesAndChartCellsOfItsShape) {
    support::TempDir dir;
    const std::string picture = two_halves(dir), chart = dir.file("chart.pcx"), pdf = dir.file("knit.pdf");
    const support::RunResult run =
        run_tool({picture, "--stitches", "20x5", "--gauge", "22/30", "--usage", "--chart", chart, "--numbering", "0",
                  "--no-rules", "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err;
    // 20 stitches across a picture half as high: 20 x 1/2 x 30/22 = 13.6,
    // so 14 rows (the 5 asked for give way to the gauge); 140 and 140
    // stitches of each colour.
    EXPECT_EQ(run.out, "0 230 230 60 140 50\n1 200 30 30 140 50\n");

    // Squares of 15 x 11 pixels (30:22 exactly) with their grid lines.
    const support::RgbImage image = support::DecodeWithNetpbm("pcxtoppm", chart);
    EXPECT_EQ(image.width, 20 * 15 + 1);
    EXPECT_EQ(image.height, 14 * 11 + 1);
    auto black = [](const support::Rgb& p) { return p.r == 0 && p.g == 0 && p.b == 0; };
    const auto columns = line_positions(image.width, [&](int x) { return black(image.at(x, 5)); });
    const auto rows = line_positions(image.height, [&](int y) { return black(image.at(7, y)); });
    EXPECT_EQ(columns.size(), 21u);
    EXPECT_EQ(rows.size(), 15u);
    EXPECT_DOUBLE_EQ(mean_step(columns), 15);
    EXPECT_DOUBLE_EQ(mean_step(rows), 11);

    // The PDF's cells: grid lines 30:22 apart across and down.
    const support::RgbImage sheet = support::printed::rendered_page(pdf, 2, 288, dir.file("page.ppm"));
    auto grid = [](const support::Rgb& p) {
        return std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 20 && p.r < 160;
    };
    const int x0 = int(page::kGridLeft * 4), y0 = int(page::kGridTop * 4);
    const auto across = line_positions(1600, [&](int i) { return grid(sheet.at(x0 + i, y0 + 6)); });
    const auto down = line_positions(1600, [&](int i) { return grid(sheet.at(x0 + 6, y0 + i)); });
    ASSERT_GE(across.size(), 20u);
    ASSERT_GE(down.size(), 14u);
    EXPECT_NEAR(mean_step(across) / mean_step(down), 30.0 / 22, 0.02) << mean_step(across) << " " << mean_step(down);

    // 20 stitches at 22 to 10 cm, 14 rows at 30: 9.1 x 4.7 cm.
    EXPECT_NE(support::printed::layout_text(pdf, 1).find("Knitted at 22 stitches and 30 rows to 10 cm: 9.1 x 4.7 cm"),
              std::string::npos);
}

// The blocks as 4 x 2 stitches repeated 3 across and 2 down: 12 x 4
// stitches in the chart, the OXS file and the PDF, each repeat's border
// two pixels (the chart) or 2.4 pt (the PDF) wide, numbers through the piece.
TEST(KnittingTool, ARepeatTilesTheSourceWithHeavierBorders) {
    using namespace support::blocks;
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), chart = dir.file("chart.pcx"),
                      oxs = dir.file("piece.oxs"), pdf = dir.file("piece.pdf");
    const support::RunResult run = run_tool({picture, "--stitches", "4x2", "--repeat", "3x2", "--chart", chart,
                                             "--numbering", "0", "--no-rules", "--oxs", oxs, "--pdf", pdf});
    ASSERT_EQ(run.status, 0) << run.err;

    const Colour source[2][4] = {{A, A, B, C}, {D, E, F, A}};
    const support::RgbImage image = support::DecodeWithNetpbm("pcxtoppm", chart);
    ASSERT_EQ(image.width, 12 * 8 + 1);
    ASSERT_EQ(image.height, 4 * 8 + 1);
    for (int r = 0; r < 4; ++r)
        for (int q = 0; q < 12; ++q)
            EXPECT_EQ(image.at(q * 8 + 4, r * 8 + 4), rgb(source[r % 2][q % 4])) << q << "," << r;
    const support::Rgb black{0, 0, 0};
    for (const int x : {0, 1, 32, 33, 64, 65, 95, 96}) EXPECT_EQ(image.at(x, 3), black) << "border column " << x;
    for (const int x : {9, 17, 25, 41}) EXPECT_EQ(image.at(x, 3), rgb(source[0][x / 8 % 4])) << "no border at " << x;
    for (const int y : {0, 1, 16, 17, 31, 32}) EXPECT_EQ(image.at(4, y), black) << "border row " << y;
    EXPECT_EQ(image.at(4, 9), rgb(D)) << "no border under row 0";

    EXPECT_EQ(support::xpath(oxs, "string(//properties/@chartwidth)"), "12");
    EXPECT_EQ(support::xpath(oxs, "string(//properties/@chartheight)"), "4");
    EXPECT_EQ(support::xpath(oxs, "count(//stitch)"), "48");
    EXPECT_EQ(support::xpath(oxs, "string(//stitch[@x=9 and @y=3]/@palindex)"),
              support::xpath(oxs, "string(//stitch[@x=1 and @y=1]/@palindex)"));

    EXPECT_NE(support::printed::layout_text(pdf, 2).find("Columns 1-12, rows 1-4 of 12 x 4 stitches"),
              std::string::npos);
    const support::RgbImage sheet = support::printed::rendered_page(pdf, 2, 288, dir.file("page.ppm"));
    const double s = page::kMostSquare;
    auto dark = [&](double x_pt, double y_pt) {
        const support::Rgb p = sheet.at(int(x_pt * 4), int(y_pt * 4));
        return p.r + p.g + p.b < 150;
    };
    const double y = page::kGridTop + s / 3;
    EXPECT_TRUE(dark(page::kGridLeft + 4 * s + 0.9, y)) << "the border after the first repeat";
    EXPECT_TRUE(dark(page::kGridLeft + 8 * s - 0.9, y)) << "the border after the second";
    EXPECT_FALSE(dark(page::kGridLeft + 2 * s + 0.9, y)) << "a thin grid line inside a repeat";
}

// One pixel per stitch, read by netpbm: the blocks' 4 x 2 stitches in their
// kept colours, a palette of the six kept colours and the cloth.
TEST(KnittingTool, TheStitchPngHasOnePixelPerStitch) {
    using namespace support::blocks;
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), png = dir.file("stitches.png");
    const support::RunResult run = run_tool({picture, "--stitches", "4x2", "--stitch-png", png});
    ASSERT_EQ(run.status, 0) << run.err;
    const support::RgbImage image = support::DecodeWithNetpbm("pngtopnm", png);
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    const Colour source[2][4] = {{A, A, B, C}, {D, E, F, A}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.at(x, y), rgb(source[y][x])) << x << "," << y;
    const std::string info = support::printed::run("/usr/bin/identify", {"-format", "%[type] %k", png}).out;
    EXPECT_EQ(info, "Palette 6") << "an indexed picture of the six colours it uses";
    EXPECT_EQ(run_tool({picture, "--stitch-png", dir.file("stitches.pcx")}).status, 2);
}

// Knitting rows: row 1 (the bottom) numbered right of the chart, row 2 left
// of it, in the chart and the PDF.
TEST(KnittingTool, KnitRowsNumberOddRowsOnTheRightAndEvenOnTheLeft) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), chart = dir.file("chart.pcx"), pdf = dir.file("k.pdf");
    const support::RunResult run = run_tool(
        {picture, "--stitches", "4x2", "--knit-rows", "--chart", chart, "--numbering", "1", "--pdf", pdf, "--rules", "1x1"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Row numbers L = 16 wide on both sides of 4 squares of 8 and the line.
    const support::RgbImage image = support::DecodeWithNetpbm("pcxtoppm", chart);
    ASSERT_EQ(image.width, 16 + 32 + 1 + 16);
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.at(x, y) == support::Rgb{0, 0, 0}) return true;
        return false;
    };
    EXPECT_FALSE(inked(0, 16, 9, 16)) << "row 1 has no number on the left";
    EXPECT_TRUE(inked(49, 65, 9, 16)) << "row 1's number on the right";
    EXPECT_TRUE(inked(0, 16, 1, 8)) << "row 2's number on the left";
    EXPECT_FALSE(inked(49, 65, 1, 8)) << "row 2 has none on the right";

    // pdftotext's boxes (every row numbered with rules every row): row 1's
    // number right of the grid, row 2's left of it.
    const std::string boxes = support::printed::run("/usr/bin/pdftotext", {"-bbox", "-f", "2", "-l", "2", pdf, "-"}).out;
    auto row_number_x = [&](const std::string& n) {
        for (size_t at = boxes.find(">" + n + "</word>"); at != std::string::npos;
             at = boxes.find(">" + n + "</word>", at + 1)) {
            const size_t open = boxes.rfind("<word", at);
            const double x = std::stod(boxes.substr(boxes.find("xMin=\"", open) + 6));
            const double y = std::stod(boxes.substr(boxes.find("yMin=\"", open) + 6));
            if (y > page::kGridTop) return x;
        }
        return -1.0;
    };
    const double grid_right = page::kGridLeft + 4 * page::kMostSquare;
    EXPECT_GT(row_number_x("1"), grid_right) << boxes;
    EXPECT_GT(row_number_x("2"), 0) << boxes;
    EXPECT_LT(row_number_x("2"), page::kGridLeft) << boxes;
}

TEST(KnittingTool, AGaugeIsTwoCountsOfStitchesAndRows) {
    support::TempDir dir;
    const std::string picture = two_halves(dir);
    for (const char* bad : {"22", "22/", "0/30", "22/30/4", "22x30", "1000/30"}) {
        const support::RunResult run = run_tool({picture, "--gauge", bad});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("--gauge takes S/R"), std::string::npos) << run.err;
    }
}

}  // namespace
