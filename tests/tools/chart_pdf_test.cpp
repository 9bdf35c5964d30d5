// tessivar-chart --pdf: the pattern of a picture made by netpbm, read back by
// poppler: its pages, the key's counts, size and symbols, the squares in the
// picture's colours, the chart's settings (digits, a colour left out), and
// the options refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "chart/pdf_pattern.h"
#include "support/blocks_picture.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/temp_dir.h"

namespace {

using namespace support::blocks;
namespace page = pattern_page;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

using support::printed::checked_output;
using support::printed::layout_text;
using support::printed::run;

// The page at 2 pixels a point.
support::RgbImage render(const support::TempDir& dir, const std::string& pdf, int number) {
    return support::printed::rendered_page(pdf, number, 144, dir.file("page.ppm"));
}

// Near the top-left corner of square (row, column) of a chart page, clear
// of lines and symbol.
support::Rgb square_colour(const support::RgbImage& image, int row, int column) {
    const double s = page::kMostSquare;
    return image.at(static_cast<int>(2 * (page::kGridLeft + column * s + s / 8)),
                    static_cast<int>(2 * (page::kGridTop + row * s + s / 8)));
}

// The key's line that holds the symbol.
std::string key_line(const std::string& key, const std::string& symbol) {
    std::istringstream lines(key);
    for (std::string line; std::getline(lines, line);)
        if (line.find(symbol) != std::string::npos && line.find("Stitches") == std::string::npos) return line;
    return {};
}

std::string without_spaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

TEST(ChartPdf, APictureBecomesAPatternWithItsKeyAndPagesOfTheChosenStitches) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), pdf = dir.file("blocks.pdf");
    // The blocks as 4 x 2 stitches, on pages of 3 x 2: columns 1-3 and 2-4.
    const support::RunResult made =
        run(kTool, {picture, "--stitches", "4x2", "--pdf", pdf, "--cloth", "11", "--page-stitches", "3x2"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string info = checked_output("/usr/bin/pdfinfo", {pdf});
    EXPECT_NE(info.find("Pages:           3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           blocks.pcx\n"), std::string::npos) << info;

    // Kept colours in rank order A, B, F, E, C, D with the first six
    // symbols (the shapes least alike: cross, ring, triangle, bars); A
    // has 3 stitches (G's became A), the others 1. 4 and 2 stitches at 11
    // to the inch are 0.92 and 0.46 cm.
    const std::string key = layout_text(pdf, 1);
    const char* symbols[] = {"X", "○", "▲", "=", "║", "♦"};
    for (int k = 0; k < 6; ++k) {
        const std::string line = key_line(key, symbols[k]);
        ASSERT_FALSE(line.empty()) << "kept colour " << k << " in\n" << key;
        // Stitches, then skein metres and skeins.
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        ASSERT_GE(w.size(), 3u) << line;
        EXPECT_EQ(w[w.size() - 3], k == 0 ? "3" : "1") << line;
    }
    EXPECT_NE(key.find("Stitches in all: 8"), std::string::npos) << key;
    EXPECT_NE(key.find("Chart: 4 x 2 stitches"), std::string::npos) << key;
    EXPECT_NE(key.find("On 11-count cloth (11 stitches per inch): 0.9 x 0.5 cm"), std::string::npos) << key;
    EXPECT_NE(key.find("Chart pages: 2 across, 1 down, of at most 3 x 2 stitches"), std::string::npos) << key;

    //   A A B C
    //   D E F A
    const support::RgbImage left = render(dir, pdf, 2), right = render(dir, pdf, 3);
    EXPECT_EQ(square_colour(left, 0, 0), rgb(A));
    EXPECT_EQ(square_colour(left, 0, 2), rgb(B));
    EXPECT_EQ(square_colour(left, 1, 0), rgb(D));
    EXPECT_EQ(square_colour(left, 1, 2), rgb(F));
    EXPECT_EQ(square_colour(right, 0, 0), rgb(A)) << "column 2 again";
    EXPECT_EQ(square_colour(right, 0, 2), rgb(C));
    EXPECT_EQ(square_colour(right, 1, 2), rgb(A));
    EXPECT_NE(layout_text(pdf, 3).find("Columns 2-4, rows 1-2 of 4 x 2 stitches"), std::string::npos);
}

TEST(ChartPdf, TheKeyNamesEachColoursNearestThreadOfTheChosenMaker) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), pdf = dir.file("threads.pdf");
    const support::RunResult made = run(kTool, {picture, "--stitches", "4x2", "--threads", "dmc", "--pdf", pdf});
    ASSERT_EQ(made.status, 0) << made.err;
    // Kept colour 3 is E (20, 20, 20), nearest to DMC 310 "Black" (the
    // usage report's thread, checked against the scheme file elsewhere).
    const std::string line = key_line(layout_text(pdf, 1), "=");
    EXPECT_NE(line.find("DMC 310"), std::string::npos) << line;
    EXPECT_NE(line.find("Black"), std::string::npos) << line;
    const support::RunResult plain = run(kTool, {picture, "--stitches", "4x2", "--pdf", pdf});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(layout_text(pdf, 1).find("DMC"), std::string::npos) << "no maker, no threads";
}

TEST(ChartPdf, ThePatternFollowsTheChartsDigitsAndColoursLeftOut) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), pdf = dir.file("digits.pdf");
    // Kept colour 1 (B) off: its stitch unstitched and out of the key.
    const support::RunResult made =
        run(kTool, {picture, "--stitches", "4x2", "--pdf", pdf, "--numeric", "--off", "1", "--no-fill"});
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string key = layout_text(pdf, 1);
    EXPECT_NE(key.find("Stitches in all: 7"), std::string::npos) << key;
    // Rows as digits: 0 0 _ 4 over 5 3 2 0 (the bottom row numbered 1).
    const std::string chart = without_spaces(layout_text(pdf, 2));
    EXPECT_NE(chart.find("004\n"), std::string::npos) << chart;
    EXPECT_NE(chart.find("15320\n"), std::string::npos) << chart;
    const support::RgbImage image = render(dir, pdf, 2);
    EXPECT_EQ(square_colour(image, 0, 2), (support::Rgb{255, 255, 255}));
    EXPECT_EQ(square_colour(image, 0, 0), (support::Rgb{255, 255, 255})) << "--no-fill";
}

TEST(ChartPdf, PatternOptionsOutOfRangeOrWithoutAPatternAreUsageErrors) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir), pdf = dir.file("refused.pdf");
    const std::vector<std::vector<std::string>> refused = {
        {picture, "--pdf", pdf, "--cloth", "0"},
        {picture, "--pdf", pdf, "--cloth", "14x"},
        {picture, "--pdf", pdf, "--page-stitches", "0x10"},
        {picture, "--cloth", "14"},
        {picture, "--page-stitches", "10x10"},
    };
    for (const auto& args : refused) {
        const support::RunResult result = run(kTool, args);
        EXPECT_EQ(result.status, 2) << args[1] << " " << args.back();
        EXPECT_NE(result.err.find("usage: tessivar-chart"), std::string::npos);
    }
    const support::RunResult nowhere = run(kTool, {picture, "--pdf", dir.file("missing/x.pdf")});
    EXPECT_EQ(nowhere.status, 1);
    EXPECT_EQ(nowhere.err, "Cannot write " + dir.file("missing/x.pdf") + ": No such file or directory\n");
}

}  // namespace
