// The output form's knitting items through the whole program on the headless
// display: Repeat 3 x 2 and Knit Rows chosen by keyboard tile the chart with
// heavier borders and put the odd rows' numbers on the right; Save Output
// Brush writes it (netpbm reads it back); undo takes the choices back. The
// Gridding dialog's Gauge shapes the stitches, the chart's squares and the
// PDF pattern's cells.
#include <gtest/gtest.h>

#include <string>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using namespace support::user;

// 5 x 4 stitches: red in three of them.
constexpr const char* kPattern = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart><properties chartwidth="5" chartheight="4"/>
<palette><palette_item index="0" color="FFFFFF"/><palette_item index="1" color="C72B3B"/></palette>
<fullstitches><stitch x="0" y="0" palindex="1"/><stitch x="4" y="0" palindex="1"/><stitch x="2" y="3" palindex="1"/>
</fullstitches></chart>
)";

TEST(KnittingRoad, TheOutputFormRepeatsTheChartAndNumbersKnittingRows) {
    support::TempDir dir;
    dir.write("five.oxs", kPattern);
    const std::string form = "key g\nwait 50\nkey e\nwait 5\n" + retype("3") + "key E\nwait 5\n" + retype("2") +
                             "key k\nwait 5\nkey enter\nwait 100\n";
    support::RunOptions options;
    // Undo takes the form's choices back with the chart: the next chart is 5 x 4, numbered on the left.
    options.script = "wait 100\nkey l\n" + choose_file("five.oxs") + form + "key s\n" + choose_file("chart.pcx") +
                     "key ctrl+z\nwait 20\nkey g\nwait 50\nkey enter\nwait 100\nkey s\n" +
                     choose_file("undone.pcx") + "key q\n";
    options.workingDir = dir.path().string();
    const support::RunResult run = support::RunProgram(options);
    ASSERT_EQ(run.status, 0) << run.err;

    // 15 x 8 squares of 8 with the row numbers' margins, L = 16, on both sides.
    const support::RgbImage chart = support::DecodeWithNetpbm("pcxtoppm", dir.file("chart.pcx"));
    ASSERT_EQ(chart.width, 16 + 15 * 8 + 1 + 16);
    constexpr int x0 = 16;
    const Rgb red{0xC7, 0x2B, 0x3B}, white{255, 255, 255}, black{0, 0, 0};
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(chart.at(x0 + copy * 40 + 4, 4), red) << "stitch 0,0 of repeat " << copy;
        EXPECT_EQ(chart.at(x0 + copy * 40 + 4, 32 + 4), red) << "and of the one under it";
        EXPECT_EQ(chart.at(x0 + copy * 40 + 12, 4), white);
    }
    EXPECT_EQ(chart.at(x0 + 41, 12), black) << "the border after the first repeat, two pixels";
    EXPECT_EQ(chart.at(x0 + 9, 12), white) << "a grid line inside it, one";
    // Row 1 (the bottom) numbered on the right only, row 8 (the top) on the left only.
    auto inked = [&](int xa, int xb, int ya, int yb) {
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x)
                if (chart.at(x, y) == black) return true;
        return false;
    };
    EXPECT_TRUE(inked(x0 + 121, chart.width, 57, 64));
    EXPECT_FALSE(inked(0, x0, 57, 64));
    EXPECT_TRUE(inked(0, x0, 1, 8));
    EXPECT_FALSE(inked(x0 + 121, chart.width, 1, 8));

    EXPECT_EQ(support::DecodeWithNetpbm("pcxtoppm", dir.file("undone.pcx")).width, 16 + 5 * 8 + 1);
}

// The blocks picture, 40 x 20, at a gauge of 22 stitches and 30 rows to 10
// cm: 4 stitches across make 3 rows (4 x 20 / 40 x 30 / 22 = 2.7), of 10 x
// 6 pixels; the chart's squares are 15 x 11 and the pattern gives the
// knitted size.
TEST(KnittingRoad, TheGriddingDialogsGaugeShapesTheStitchesTheSquaresAndThePattern) {
    support::TempDir dir;
    support::make_blocks_pcx(dir);
    const std::string gauge = "key g\nwait 20\ntype 22/30\nkey enter\nkey enter\nwait 20\n";
    const std::string across = "click 290 227\nwait 5\ntype 4\nkey enter\nwait 5\nmove 600 470\n";
    support::RunOptions options;
    options.script = "wait 100\nkey L\n" + choose_file("blocks.pcx") + "key enter\nwait 100\n" + gauge + across +
                     "shot " + dir.file("gridding.png") + "\nkey enter\nwait 100\n" + click(506, 17) +
                     "key g\nwait 50\nkey enter\nwait 100\nkey s\n" + choose_file("chart.pcx") + "key e\n" +
                     choose_file("pattern.pdf") + quit_discarding();
    options.workingDir = dir.path().string();
    const support::RunResult run = support::RunProgram(options);
    ASSERT_EQ(run.status, 0) << run.err;

    support::RgbImage gridding;
    ASSERT_TRUE(support::ReadPng(dir.file("gridding.png"), gridding));
    const Rgb white{255, 255, 255};
    EXPECT_TRUE(support::shows_text(gridding, white, kStitchesX, "4"));
    EXPECT_TRUE(support::shows_text(gridding, white, kStitchesY, "3"));
    EXPECT_TRUE(support::shows_text(gridding, white, kSizeX, "10"));
    EXPECT_TRUE(support::shows_text(gridding, white, kSizeY, "6"));

    // Row numbers take 16 pixels on the left, column numbers the rows under the squares.
    const support::RgbImage chart = support::DecodeWithNetpbm("pcxtoppm", dir.file("chart.pcx"));
    EXPECT_EQ(chart.width, 16 + 4 * 15 + 1);
    const Rgb black{0, 0, 0};
    EXPECT_EQ(chart.at(16 + 15, 5), black) << "a grid line 15 pixels across";
    EXPECT_EQ(chart.at(16 + 7, 11), black) << "and 11 down";
    EXPECT_NE(chart.at(16 + 7, 5), black) << "none between";
    EXPECT_NE(chart.at(16 + 8, 8), black) << "nor where 8-pixel squares would have one";

    EXPECT_NE(support::printed::text(dir.file("pattern.pdf")).find("Knitted at 22 stitches and 30 rows to 10 cm: 1.8 x 1.0 cm"),
              std::string::npos);
}

}  // namespace
