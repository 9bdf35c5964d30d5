// tessivar-chart with a thread maker: the usage lines name each kept colour's
// nearest thread after the six columns scripts read, --snap-threads gives
// the saved source and chart the threads' colours, and --oxs writes a chart
// that libxml2's xmllint reads with the stitches where the source has them.
#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "gridding/color_difference.h"
#include "support/blocks_picture.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/xml_query.h"

namespace {

using namespace support::blocks;
using support::xpath;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
// Folder of the thread schemes installed with KXStitch, one XML file per maker, named by the same
// word that --threads takes, such as dmc.xml. The tests take their expected colours and names from
// these files, so they need them on the machine.
const std::string kSchemes = "/usr/share/kxstitch/schemes/";

// The kept colour of each block at 4 x 2 stitches: rank order A B F E C D,
// G's stitch became A.
constexpr int kKept[2][4] = {{0, 0, 1, 4}, {5, 3, 2, 0}};

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

// The newline that ends the last line adds no empty entry, so the size of the result is the number
// of lines printed, and the tests can compare it with the number of kept colours.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// A usage line: the six columns, and with a maker the thread's number,
// difference and name, then its skein metres and skeins.
struct UsageLine {
    int k, r, g, b, count, percent;
    std::string number;
    double delta = -1;
    std::string name;
    double metres = -1;
    int skeins = -1;
};
UsageLine read_line(const std::string& line) {
    UsageLine u{};
    std::istringstream in(line);
    in >> u.k >> u.r >> u.g >> u.b >> u.count >> u.percent;
    if (in >> u.number >> u.delta) {
        std::string rest;
        std::getline(in >> std::ws, rest);
        const size_t skeins_at = rest.rfind(' '), metres_at = rest.rfind(' ', skeins_at - 1);
        u.name = rest.substr(0, metres_at);
        u.metres = std::stod(rest.substr(metres_at + 1));
        u.skeins = std::stoi(rest.substr(skeins_at + 1));
    }
    return u;
}

// A thread of the installed scheme as xmllint reads it.
std::array<int, 3> thread_rgb(const std::string& maker, const std::string& number) {
    // The path picks the floss by its name element, which holds the thread's number. If no floss
    // matches, string() gives nothing and std::stoi throws, so a number unknown to the scheme
    // fails the test.
    const std::string floss = "//floss[name=\"" + number + "\"]/color/";
    const std::string file = kSchemes + maker + ".xml";
    return {std::stoi(xpath(file, "string(" + floss + "red)")), std::stoi(xpath(file, "string(" + floss + "green)")),
            std::stoi(xpath(file, "string(" + floss + "blue)"))};
}

TEST(ThreadTool, UsageLinesGainTheNearestThreadAfterTheirSixColumns) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const support::RunResult plain = run_tool({picture, "--stitches", "4x2", "--usage"});
    const support::RunResult dmc = run_tool({picture, "--stitches", "4x2", "--usage", "--threads", "dmc"});
    const support::RunResult none = run_tool({picture, "--stitches", "4x2", "--usage", "--threads", "none"});
    ASSERT_EQ(dmc.status, 0) << dmc.err;
    EXPECT_EQ(none.out, plain.out) << "no maker, no thread columns";
    // Both sizes are asserted before the loop, which indexes the two lists in step.
    const auto plain_lines = lines(plain.out), dmc_lines = lines(dmc.out);
    ASSERT_EQ(dmc_lines.size(), 6u);
    ASSERT_EQ(plain_lines.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(dmc_lines[k]);
        // rfind from position 0 tests for a prefix. The added space makes the percentage end
        // there, so 13 can't pass for 130, and requires something after it.
        EXPECT_EQ(dmc_lines[k].rfind(plain_lines[k] + " ", 0), 0u) << "the six columns as before";
        const UsageLine u = read_line(dmc_lines[k]);
        ASSERT_FALSE(u.number.empty());
        // The thread as the scheme file names it, and the difference of
        // the kept colour to its colour.
        const std::string file = kSchemes + "dmc.xml";
        EXPECT_EQ(xpath(file, "string(//floss[name=\"" + u.number + "\"]/description)"), u.name);
        const auto t = thread_rgb("dmc", u.number);
        // The difference is worked out afresh from the colour on the usage line and the scheme's
        // own colour. The tolerance of 0.005 leaves room for a figure rounded to two decimals.
        const double delta = ciede2000(srgb_to_lab(u.r, u.g, u.b), srgb_to_lab(t[0], t[1], t[2]));
        EXPECT_NEAR(u.delta, delta, 0.005);
    }
    // E (20, 20, 20) is nearest to DMC's black.
    EXPECT_EQ(read_line(dmc_lines[3]).number, "310");
}

// A cross is two diagonals and two sides of travel, (2 sqrt 2 + 2) stitch
// widths; all 6 strands of a skein, nothing added: the skein metres are the
// thread sewn.
TEST(ThreadTool, UsageLinesGiveTheSkeinsTheStitchesTake) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const support::RunResult run = run_tool({picture, "--stitches", "40x20", "--usage", "--threads", "dmc", "--cloth",
                                             "11", "--strands", "6", "--waste", "0", "--skein-metres", "1.5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto usage = lines(run.out);
    ASSERT_EQ(usage.size(), 6u);
    for (const std::string& line : usage) {
        SCOPED_TRACE(line);
        const UsageLine u = read_line(line);
        const double metres = u.count * (2 * std::sqrt(2.0) + 2) * 0.0254 / 11;
        EXPECT_NEAR(u.metres, metres, 0.005);
        EXPECT_EQ(u.skeins, static_cast<int>(std::ceil(metres / 1.5)));
    }
    // A's 260 stitches: 260 x 4.828 x 2.309 mm = 2.90 m, two skeins of 1.5 m.
    EXPECT_EQ(read_line(usage[0]).count, 260);
    EXPECT_EQ(read_line(usage[0]).skeins, 2);

    // Two strands of six and a fifth more: 2.90 x 1.2 / 3 = 1.16 m, one skein of 8 m.
    const support::RunResult usual =
        run_tool({picture, "--stitches", "40x20", "--usage", "--threads", "dmc", "--cloth", "11"});
    ASSERT_EQ(usual.status, 0) << usual.err;
    EXPECT_NEAR(read_line(lines(usual.out)[0]).metres, 1.16, 0.01);
    EXPECT_EQ(read_line(lines(usual.out)[0]).skeins, 1);
}

TEST(ThreadTool, SnappedColoursAreTheThreadsInTheSavedSourceAndChart) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const std::string source = dir.file("source.pcx"), chart = dir.file("chart.pcx");
    const support::RunResult run = run_tool({picture, "--stitches", "4x2", "--usage", "--threads", "anchor",
                                             "--snap-threads", "--source", source, "--chart", chart, "--numbering",
                                             "0"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::array<int, 3>> thread;
    for (const std::string& line : lines(run.out)) {
        const UsageLine u = read_line(line);
        EXPECT_EQ(line.rfind(std::to_string(u.k) + " " + std::to_string(u.r), 0), 0u);
        // Added in the order of the usage lines, so thread[k] belongs to kept colour k and can be
        // indexed with kKept.
        thread.push_back(thread_rgb("anchor", u.number));
    }
    ASSERT_EQ(thread.size(), 6u);
    // Snapping must not reach the report: if A had already been replaced by its thread, the
    // difference would be 0.
    EXPECT_NE(read_line(lines(run.out)[0]).delta, 0) << "the usage names the colours as found, A is no thread";

    const support::RgbImage saved = support::DecodeWithNetpbm("pcxtoppm", source);
    const support::RgbImage charted = support::DecodeWithNetpbm("pcxtoppm", chart);
    ASSERT_EQ(saved.width, 40);
    // Four squares of 8 pixels and the closing grid line make 33. Numbering is off, so the first
    // square starts at the left edge.
    ASSERT_EQ(charted.width, 4 * 8 + 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto& t = thread[kKept[y][x]];
            const support::Rgb expected{uint8_t(t[0]), uint8_t(t[1]), uint8_t(t[2])};
            // Both samples are taken in the middle of a stitch, clear of grid lines. Stitch (3, 1)
            // is read at (35, 15) in the source and (28, 12) in the chart, and both must show the
            // thread of kept colour 0.
            EXPECT_EQ(saved.at(x * 10 + 5, y * 10 + 5), expected) << x << "," << y;
            EXPECT_EQ(charted.at(x * 8 + 4, y * 8 + 4), expected) << x << "," << y;
        }
}

TEST(ThreadTool, TheOxsFileHasTheKeptColoursThreadsAndEveryStitch) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    const std::string oxs = dir.file("blocks.oxs");
    const support::RunResult run =
        run_tool({picture, "--stitches", "4x2", "--usage", "--threads", "madeira", "--oxs", oxs});
    ASSERT_EQ(run.status, 0) << run.err;
    int status = -1;
    xpath(oxs, "/chart", &status);
    ASSERT_EQ(status, 0) << "xmllint reads the file";

    EXPECT_EQ(xpath(oxs, "string(//properties/@chartwidth)"), "4");
    EXPECT_EQ(xpath(oxs, "string(//properties/@chartheight)"), "2");
    EXPECT_EQ(xpath(oxs, "string(//properties/@charttitle)"), "blocks");
    EXPECT_EQ(xpath(oxs, "string(//properties/@palettecount)"), "6");
    EXPECT_EQ(xpath(oxs, "string(//palette_item[@index=\"0\"]/@number)"), "cloth");
    const auto usage = lines(run.out);
    ASSERT_EQ(usage.size(), 6u);
    for (int k = 0; k < 6; ++k) {
        const UsageLine u = read_line(usage[k]);
        const std::string item = "//palette_item[@index=\"" + std::to_string(k + 1) + "\"]/@";
        char color[8];
        std::snprintf(color, sizeof color, "%02X%02X%02X", u.r, u.g, u.b);
        EXPECT_EQ(xpath(oxs, "string(" + item + "color)"), color) << k;
        EXPECT_EQ(xpath(oxs, "string(" + item + "number)"), "Madeira " + u.number) << k;
        EXPECT_EQ(xpath(oxs, "string(" + item + "name)"), u.name) << k;
    }
    EXPECT_EQ(xpath(oxs, "string(//palette_item[@index=\"1\"]/@symbol)"), "X") << "the first symbol, a cross";

    EXPECT_EQ(xpath(oxs, "count(//fullstitches/stitch)"), "8");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(xpath(oxs, "string(//stitch[@x=\"" + std::to_string(x) + "\" and @y=\"" + std::to_string(y) +
                                     "\"]/@palindex)"),
                      std::to_string(kKept[y][x] + 1))
                << x << "," << y;
    EXPECT_EQ(xpath(oxs, "count(//backstitches)"), "1");

    // A gridded source loaded back: its colours from its own palette, no
    // maker, the 4 x 2 grid it was saved with.
    const std::string source = dir.file("source.pcx"), again = dir.file("again.oxs");
    ASSERT_EQ(run_tool({picture, "--stitches", "4x2", "--source", source}).status, 0);
    ASSERT_EQ(run_tool({source, "--gridded", "--oxs", again}).status, 0);
    EXPECT_EQ(xpath(again, "count(//fullstitches/stitch)"), "8");
    EXPECT_EQ(xpath(again, "string(//palette_item[@index=\"2\"]/@color)"), "2828C8") << "B";
    EXPECT_EQ(xpath(again, "string(//stitch[@x=\"2\" and @y=\"0\"]/@palindex)"), "2");
    EXPECT_EQ(xpath(again, "count(//palette_item/@number)"), "1") << "only the cloth's";
}

TEST(ThreadTool, UsageErrors) {
    support::TempDir dir;
    const std::string picture = support::make_blocks_pcx(dir);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{picture, "--threads", "DMC"}, "--threads takes dmc, anchor, madeira or none"},
        {{picture, "--threads"}, "--threads needs a value"},
        {{picture, "--snap-threads"}, "--snap-threads needs --threads with a maker"},
        {{picture, "--threads", "none", "--snap-threads"}, "--snap-threads needs --threads with a maker"},
        {{picture, "--oxs", dir.file("chart.xml")}, "--oxs must be .oxs"},
    };
    for (const Case& c : cases) {
        const support::RunResult run = run_tool(c.args);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

}  // namespace
