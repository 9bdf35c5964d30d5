// tessivar-chart takes a picture made by netpbm through colour analysis,
// gridding and processing, reports the usage, writes the gridded source that
// netpbm reads back, deduces the grid of that source, and refuses what the
// editor refuses with its own words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/stripes_picture.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

using namespace support::blocks;
using Rgb = Colour;

std::string make_picture(const support::TempDir& dir) { return support::make_blocks_pcx(dir); }

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

std::string usage_line(int k, const Rgb& c, int count, int percent) {
    return std::to_string(k) + " " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " +
           std::to_string(c[2]) + " " + std::to_string(count) + " " + std::to_string(percent) + "\n";
}

TEST(ChartTool, ReducesGridsReportsAndSavesAsTheMenusDo) {
    support::TempDir dir;
    const std::string picture = make_picture(dir);
    const std::string source = dir.file("source.pcx");
    const support::RunResult run = run_tool({picture, "--stitches", "4x2", "--usage", "--source", source});
    ASSERT_EQ(run.status, 0) << run.err;
    // Kept colours in rank order; G's stitch became A. Of 8 stitches 3 is
    // (300 + 5) / 8 = 38 percent, 1 is 13.
    EXPECT_EQ(run.out, usage_line(0, A, 3, 38) + usage_line(1, B, 1, 13) + usage_line(2, F, 1, 13) +
                           usage_line(3, E, 1, 13) + usage_line(4, C, 1, 13) + usage_line(5, D, 1, 13));

    const support::RgbImage saved = support::DecodeWithNetpbm("pcxtoppm", source);
    ASSERT_EQ(saved.width, 40);
    ASSERT_EQ(saved.height, 20);
    const Rgb expected[2][4] = {{A, A, B, C}, {D, E, F, A}};
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 4; ++bx)
            for (int y = by * 10; y < by * 10 + 10; ++y)
                for (int x = bx * 10; x < bx * 10 + 10; ++x) {
                    const support::Rgb p = saved.at(x, y);
                    ASSERT_EQ((Rgb{p.r, p.g, p.b}), expected[by][bx]) << "pixel " << x << ", " << y;
                }

    // Read back as a gridded source: the grid it was saved with.
    const support::RunResult gridded = run_tool({source, "--gridded"});
    ASSERT_EQ(gridded.status, 0) << gridded.err;
    EXPECT_EQ(gridded.out, "stitches 4 2 size 10 10 lines 0\n");
}

TEST(ChartTool, APngWithDitherAskedForTakesThePcxsRoadToAPngSource) {
    support::TempDir dir;
    const std::string pcx = make_picture(dir), png = dir.file("picture.png");
    ASSERT_EQ(std::system(("convert " + pcx + " " + png).c_str()), 0);
    const support::RunResult from_pcx = run_tool({pcx, "--stitches", "4x2", "--usage", "--source", dir.file("a.pcx")});
    const support::RunResult from_png =
        run_tool({png, "--dither", "--stitches", "4x2", "--usage", "--source", dir.file("b.png")});
    ASSERT_EQ(from_png.status, 0) << from_png.err;
    EXPECT_EQ(from_png.out, from_pcx.out) << "the same colours, kept and counted alike";
    ASSERT_EQ(std::system(("convert " + dir.file("b.png") + " " + dir.file("b.ppm")).c_str()), 0);
    const support::RgbImage a = support::DecodeWithNetpbm("pcxtoppm", dir.file("a.pcx"));
    std::ifstream in(dir.file("b.ppm"), std::ios::binary);
    const std::string b_bytes((std::istreambuf_iterator<char>(in)), {});
    support::RgbImage b;
    ASSERT_TRUE(support::ParsePpm(b_bytes, b));
    EXPECT_EQ(b.width, a.width);
    EXPECT_TRUE(b.pixels == a.pixels) << "the gridded source as ImageMagick reads our PNG";
}

TEST(ChartTool, MoreKeptColoursAndAStitchSizeInIlbm) {
    support::TempDir dir;
    const std::string picture = make_picture(dir);
    const std::string source = dir.file("source.lbm");
    const support::RunResult run =
        run_tool({"-e:7", picture, "--colors", "7", "--stitch-size", "20x20", "--usage", "--source", source});
    ASSERT_EQ(run.status, 0) << run.err;
    // 2 x 1 stitches of 20 x 20 pixels: each samples its own 20 x 20 block;
    // A's 200 pixels win the left one, and in the right one B (10 strewn in
    // C, 40 in G, its own 100) outnumbers the rest. One stitch of two is
    // (100 + 5) / 2 = 52 percent, none is 2.
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), usage_line(0, A, 1, 52));
    EXPECT_NE(run.out.find(usage_line(1, B, 1, 52)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(usage_line(6, G, 0, 2)), std::string::npos) << "G is kept now: " << run.out;
    const support::RgbImage saved = support::DecodeWithNetpbm("ilbmtoppm", source);
    ASSERT_EQ(saved.width, 40);
    ASSERT_EQ(saved.height, 20);
    const support::Rgb left = saved.at(5, 15), right = saved.at(35, 5);
    EXPECT_EQ((Rgb{left.r, left.g, left.b}), A);
    EXPECT_EQ((Rgb{right.r, right.g, right.b}), B);
}

TEST(ChartTool, ChartsWithTheSettingsCheckedAsTheOutputDialogChecksThem) {
    support::TempDir dir;
    const std::string picture = make_picture(dir);
    // 1 x 1 squares with the grid and numbering of the start values: both
    // are refused with the dialog's messages, in their order, and the chart
    // is still made, one pixel per stitch; kept colour 1 (B) switched off.
    const std::string small = dir.file("small.pcx");
    const support::RunResult run =
        run_tool({picture, "--stitches", "4x2", "--chart", small, "--square", "1x1", "--off", "1"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Squares are too small for an output grid\nGrid is too small for row/column numbers\n");
    const support::RgbImage chart = support::DecodeWithNetpbm("pcxtoppm", small);
    ASSERT_EQ(chart.width, 4);
    ASSERT_EQ(chart.height, 2);
    const Rgb expected[2][4] = {{A, A, {255, 255, 255}, C}, {D, E, F, A}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const support::Rgb p = chart.at(x, y);
            EXPECT_EQ((Rgb{p.r, p.g, p.b}), expected[y][x]) << x << "," << y;
        }

    // A gridded source charted without fill: 8 x 8 squares with the grid,
    // symbols in black on white, no numbering: the 4 x 2 stitches it was
    // saved with.
    const std::string source = dir.file("source.pcx"), unfilled = dir.file("unfilled.lbm");
    ASSERT_EQ(run_tool({picture, "--stitches", "4x2", "--source", source}).status, 0);
    const support::RunResult gridded =
        run_tool({source, "--gridded", "--chart", unfilled, "--no-fill", "--symbols", "--numbering", "0"});
    ASSERT_EQ(gridded.status, 0) << gridded.err;
    EXPECT_EQ(gridded.out, "stitches 4 2 size 10 10 lines 0\n");
    const support::RgbImage plain = support::DecodeWithNetpbm("ilbmtoppm", unfilled);
    ASSERT_EQ(plain.width, 4 * 8 + 1);
    ASSERT_EQ(plain.height, 2 * 8 + 1);
    int black = 0, other = 0;
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 8; ++x) {
            const support::Rgb p = plain.at(x, y);
            const Rgb c{p.r, p.g, p.b};
            black += c == Rgb{0, 0, 0};
            other += c != Rgb{0, 0, 0} && c != Rgb{255, 255, 255};
        }
    EXPECT_GT(black, 0) << "a black symbol";
    EXPECT_EQ(other, 0) << "no fill";
    for (int x = 0; x <= 24; ++x) EXPECT_EQ(plain.at(x, 0), (support::Rgb{0, 0, 0})) << "the top grid line at " << x;
}

TEST(ChartTool, TwentyKeptColoursOnTheLargeDisplayAreAllDrawnFromTheStart) {
    // Twenty stripes of their own colours, as an 8-bit PCX by netpbm.
    support::TempDir dir;
    std::vector<Rgb> colours;
    std::string ppm = "P6 20 1 255\n";
    for (int i = 0; i < 20; ++i) {
        colours.push_back({i * 12, i * 57 % 256, i * 101 % 256});
        for (const int channel : colours.back()) ppm += static_cast<char>(channel);
    }
    const std::string ppm_path = dir.write("stripes.ppm", ppm);
    const std::string picture = dir.file("stripes.pcx"), chart = dir.file("chart.pcx");
    ASSERT_EQ(std::system(("ppmtopcx -8bit " + ppm_path + " >" + picture + " 2>/dev/null").c_str()), 0);
    const support::RunResult run = run_tool({"-e:8", picture, "--colors", "20", "--chart", chart, "--numbering", "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    // 8 x 8 squares with grid lines: square q's middle is at 8 q + 4.
    const support::RgbImage image = support::DecodeWithNetpbm("pcxtoppm", chart);
    for (int q = 0; q < 20; ++q) {
        const support::Rgb p = image.at(8 * q + 4, 4);
        EXPECT_EQ((Rgb{p.r, p.g, p.b}), colours[size_t(q)]) << "stitch " << q;
    }
}

TEST(ChartTool, RefusalsAndUsageErrors) {
    support::TempDir dir;
    const std::string picture = make_picture(dir);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;  // expected in standard error
    };
    const Case cases[] = {
        {{picture, "--stitches", "41x2"}, 1, "Import image is too small for grid size"},
        {{picture, "--colors", "0"}, 1, "No kept colors! Nothing to process."},
        {{dir.file("missing.pcx")}, 1, ""},
        {{picture, "--source", dir.file("out.gif")}, 2, "--source must be"},
        {{dir.file("picture.tif")}, 2, "IN must be"},
        {{picture, "--stitches", "4x2", "--stitch-size", "2x2"}, 2, "exclude each other"},
        {{picture, "--colors", "21"}, 2, "--colors takes"},
        {{picture, "--stitches", "0x2"}, 2, "--stitches takes"},
        {{picture, "--gridded", "--usage"}, 2, "need an import picture"},
        {{"-q:9", picture}, 2, "unknown display switch"},
        {{}, 2, "no picture given"},
        {{picture, "--chart", dir.file("c.pcx"), "--numbering", "4"}, 2, "--numbering takes"},
        {{picture, "--chart", dir.file("c.pcx"), "--off", "20"}, 2, "--off takes"},
        {{picture, "--chart", dir.file("c.txt")}, 2, "--chart must be"},
        {{picture, "--symbols"}, 2, "need --chart"},
        {{picture, "--chart", dir.file("c.pcx"), "--square", "8by8"}, 2, "--square takes"},
        {{picture, "--colors"}, 2, "--colors needs a value"},
        {{picture, "--colour", "6"}, 2, "unexpected argument --colour"},
        {{picture, "--chart", picture}, 2, "--chart " + picture + " would write over the picture being charted"},
        {{picture, "--source", dir.file("./") + "/" + std::filesystem::path(picture).filename().string()}, 2,
         "would write over the picture being charted"},
    };
    const std::string picture_bytes = support::printed::read_file(picture);
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const support::RunResult run = run_tool(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        if (c.status == 1) {
            EXPECT_FALSE(run.err.empty()) << "the system's own message";
        }
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_FALSE(std::ifstream(dir.file("out.gif")).good()) << "nothing written on a usage error";
    EXPECT_EQ(support::printed::read_file(picture), picture_bytes) << "the picture is whole";
}

// More kept colours than the display shows: as many as it shows are kept,
// and the tool says so; on a 256-colour display all that were asked.
TEST(ChartTool, MoreColoursThanTheDisplayShowsAreKeptAsFarAsItShowsThemWithANote) {
    support::TempDir dir;
    const std::string stripes = support::make_stripes_pcx(dir);
    const struct {
        const char* display;
        size_t kept;
        bool noted;
    } cases[] = {{"-e:7", 12, true}, {"-e:8", 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        const support::RunResult run = run_tool({c.display, stripes, "--colors", "20", "--usage"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(size_t(std::count(run.out.begin(), run.out.end(), '\n')), c.kept);
        EXPECT_EQ(run.err == "tessivar-chart: 12 colours are kept, the most this display shows (20 on -e:8)\n", c.noted)
            << run.err;
    }
}

// A picture of one colour keeps that colour alone: no kept colours without
// pixels.
TEST(ChartTool, APictureOfOneColourKeepsOnlyThatColour) {
    support::TempDir dir;
    const std::string picture = dir.file("flat.png");
    ASSERT_EQ(std::system(("convert -size 12x8 xc:'#336699' " + picture).c_str()), 0);
    const support::RunResult run = run_tool({picture, "--stitches", "3x2", "--usage"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, usage_line(0, Rgb{0x33, 0x66, 0x99}, 6, 100));
}

}  // namespace
