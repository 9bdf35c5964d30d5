// The output form's knitting items through the whole program on the headless
// display: Repeat 3 x 2 and Knit Rows chosen by keyboard tile the chart with
// heavier borders and put the odd rows' numbers on the right; Save Output
// Brush writes it (netpbm reads it back); undo takes the choices back.
#include <gtest/gtest.h>

#include <string>

#include "support/ppm_reader.h"
#include "support/run_program.h"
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

}  // namespace
