// A gridded source that another program wrote (netpbm, ImageMagick: a
// palette in its own order, true colour, another format) gives the chart our
// own file of it gives; a picture with grid lines drawn by hand gives the
// chart of the same stitches without them; a picture that cannot be a
// gridded source is refused with why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/xml_query.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

int shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// 8 x 4 stitches of six colours that cover 10, 8, 6, 4, 3 and 1 stitches:
// the colour analysis keeps them in that order. K is black, the colour of
// grid lines.
const char* const kStitches[] = {"AAAABBKE", "AAAABBKE", "ABBBBCKE", "ACCCCCKF"};
const std::map<char, std::array<int, 3>> kColours = {{'A', {200, 40, 40}}, {'B', {40, 40, 200}},
                                                     {'C', {40, 200, 40}}, {'K', {0, 0, 0}},
                                                     {'E', {240, 240, 240}}, {'F', {232, 232, 32}}};

// The stitches as a PNG written by netpbm, each a block of size x size
// pixels, with black one-pixel grid lines around them when lines is set
// (size then counts the line).
std::string stitches_png(const support::TempDir& dir, const std::string& name, int size, bool lines) {
    const int across = 8, down = 4, extra = lines ? 1 : 0;
    const int width = across * size + extra, height = down * size + extra;
    const std::string ppm = dir.file(name + ".ppm"), png = dir.file(name);
    std::ofstream out(ppm, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool line = lines && (x % size == 0 || y % size == 0);
            const auto c = line ? std::array<int, 3>{0, 0, 0} : kColours.at(kStitches[y / size][x / size]);
            for (int v : c) out.put(char(v));
        }
    out.close();
    EXPECT_EQ(shell("pnmtopng " + ppm + " >" + png), 0);
    return png;
}

support::RgbImage chart_of(const support::TempDir& dir, const std::string& source, const std::string& name,
                           std::string* grid = nullptr) {
    const std::string chart = dir.file(name + "-chart.png");
    const support::RunResult run = run_tool({source, "--gridded", "--chart", chart, "--symbols"});
    EXPECT_EQ(run.status, 0) << name << ": " << run.err;
    if (grid) *grid = run.out;
    return support::read_png(chart);
}

void expect_same_chart(const support::RgbImage& got, const support::RgbImage& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    int differing = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) differing += got.at(x, y) == want.at(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "pixels of the chart that differ";
}

TEST(ForeignSource, CopiesMadeByOtherProgramsGiveOurSourcesChart) {
    support::TempDir dir;
    const std::string own = dir.file("own.png");
    const support::RunResult made =
        run_tool({stitches_png(dir, "picture.png", 5, false), "--stitches", "8x4", "--source", own});
    ASSERT_EQ(made.status, 0) << made.err;
    std::string own_grid;
    const support::RgbImage want = chart_of(dir, own, "own", &own_grid);
    ASSERT_EQ(own_grid, "stitches 8 4 size 5 5 lines 0\n");

    const struct {
        const char* name;
        std::string file, command;  // the command makes the file from own
    } copies[] = {
        {"netpbm's palette", "netpbm.png", "pngtopnm " + own + " | pnmtopng >"},
        {"true colour", "true.png", "convert " + own + " PNG24:"},
        {"ImageMagick's palette", "im.png", "convert " + own + " PNG24:- | convert - PNG8:"},
        {"GIF", "copy.gif", "convert " + own + " PNG24:- | convert - "},
        {"palette BMP", "palette.bmp", "convert " + own + " PNG24:- | convert - -type Palette BMP3:"},
        {"true-colour BMP", "true.bmp", "convert " + own + " -type TrueColor "},
        {"netpbm's PCX", "netpbm.pcx", "pngtopnm " + own + " | ppmtopcx >"},
        {"24-bit PCX", "deep.pcx", "pngtopnm " + own + " | ppmtopcx -24bit >"},
        {"netpbm's ILBM", "netpbm.lbm", "pngtopnm " + own + " | ppmtoilbm >"},
    };
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.name);
        const std::string path = dir.file(copy.file);
        ASSERT_EQ(shell(copy.command + path), 0);
        std::string grid;
        expect_same_chart(chart_of(dir, path, copy.name, &grid), want);
        EXPECT_EQ(grid, own_grid);
    }
    // The picture of one pixel a stitch that knitting programs read (kept
    // colour k at index k), taken back as a source.
    const std::string stitches = dir.file("own.stitches.png");
    ASSERT_EQ(run_tool({own, "--gridded", "--stitch-png", stitches}).status, 0);
    expect_same_chart(chart_of(dir, stitches, "stitches"), want);
}

// Black grid lines around black stitches: the lines are lines and the
// stitches stitches, as in our source of the same stitches without lines,
// and every stitch is read inside its lines, down to one pixel between
// them; our own copy of it (which carries the grid) and netpbm's copy of
// that agree.
TEST(ForeignSource, GridLinesDrawnByHandAreTakenWhereTheyLie) {
    support::TempDir dir;
    const std::string plain = dir.file("plain.png");
    ASSERT_EQ(run_tool({stitches_png(dir, "picture.png", 5, false), "--stitches", "8x4", "--source", plain}).status, 0);
    const support::RgbImage want = chart_of(dir, plain, "plain");
    std::string grid;
    for (const int size : {2, 3}) {
        SCOPED_TRACE(size);
        const std::string name = "lined" + std::to_string(size) + ".png";
        expect_same_chart(chart_of(dir, stitches_png(dir, name, size, true), name, &grid), want);
        EXPECT_EQ(grid, "stitches 8 4 size " + std::to_string(size) + " " + std::to_string(size) + " lines 1\n");
    }
    const std::string lined = stitches_png(dir, "lined.png", 6, true), own = dir.file("own.png");
    expect_same_chart(chart_of(dir, lined, "lined", &grid), want);
    EXPECT_EQ(grid, "stitches 8 4 size 6 6 lines 1\n");

    ASSERT_EQ(run_tool({lined, "--gridded", "--source", own}).status, 0);
    expect_same_chart(chart_of(dir, own, "own"), want);
    ASSERT_EQ(shell("pngtopnm " + own + " | pnmtopng >" + dir.file("copy.png")), 0);
    expect_same_chart(chart_of(dir, dir.file("copy.png"), "copy", &grid), want);
    EXPECT_EQ(grid, "stitches 8 4 size 6 6 lines 1\n");
}

// A source of more colours than the six a fresh start keeps: every stitch
// and colour reaches the pattern file, from our file and from a copy.
TEST(ForeignSource, EveryColourTheStitchesUseReachesTheExport) {
    support::TempDir dir;
    const std::string picture = dir.file("eight.png"), own = dir.file("own.png"), copy = dir.file("copy.png");
    ASSERT_EQ(shell("convert -size 8x1 gradient:red-blue -scale 500% " + picture), 0);
    ASSERT_EQ(run_tool({picture, "--colors", "8", "--stitches", "8x1", "--source", own}).status, 0);
    ASSERT_EQ(shell("pngtopnm " + own + " | pnmtopng >" + copy), 0);
    for (const std::string& source : {own, copy}) {
        SCOPED_TRACE(source);
        const std::string oxs = source + ".oxs";
        const support::RunResult run = run_tool({source, "--gridded", "--oxs", oxs});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(support::xpath(oxs, "count(//stitch)"), "8");
        EXPECT_EQ(support::xpath(oxs, "count(//palette_item)"), "9") << "eight colours and the cloth";
    }
}

TEST(ForeignSource, APictureOfMoreColoursThanAChartKeepsIsRefused) {
    support::TempDir dir;
    // Fourteen flat colours: more than the 12 of a 16-colour display, fewer
    // than the 20 of a 256-colour one.
    const std::string flat = dir.file("flat.png"), photo = dir.file("photo.jpg");
    ASSERT_EQ(shell("convert -size 14x1 gradient:red-blue -scale 1400% " + flat), 0);
    ASSERT_EQ(shell("convert -size 60x40 plasma:fractal " + photo), 0);
    const struct {
        std::string path, display, message;
    } cases[] = {
        {flat, "-e:7", flat + " has 14 colours; a chart keeps 12: load it as an ungridded import\n"},
        {photo, "-e:7", photo + " has more colours than a chart keeps (12): load it as an ungridded import\n"},
        {photo, "-e:8", photo + " has more colours than a chart keeps (20): load it as an ungridded import\n"},
        {flat, "-e:5", flat + " has more colours than this display shows (2): load it as an ungridded import\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.display);
        const std::string chart = dir.file("chart.png");
        const support::RunResult run = run_tool({c.display, c.path, "--gridded", "--chart", chart});
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(chart));
    }
    const support::RunResult wide = run_tool({"-e:8", flat, "--gridded"});
    EXPECT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(wide.out, "stitches 14 1 size 14 14 lines 0\n");
}

}  // namespace
