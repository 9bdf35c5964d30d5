// Back stitches through the whole program by mouse on the headless display:
// an OXS pattern opened with Load Gridded Source, the chart generated, the
// palette's back-stitch tool dragged from corner to corner and a right click
// unpicking one; the lines stand at their corners on the screen, in the OXS
// file saved from the chart (xmllint), in the PDF pattern made from that
// file (poppler), and again after the file is opened and saved once more;
// undo and redo take them away and back.
#include <gtest/gtest.h>

#include <string>

#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "support/xml_query.h"

namespace {

using support::Rgb;
using support::RgbImage;
using namespace support::user;

constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{0xC7, 0x2B, 0x3B};

// 5 x 4 stitches: red in three corners' stitches, black without stitches.
constexpr const char* kPattern = R"(<?xml version="1.0" encoding="UTF-8"?>
<chart>
<properties oxsversion="1.0" chartwidth="5" chartheight="4" charttitle="Two" palettecount="2"/>
<palette>
<palette_item index="0" number="cloth" name="cloth" color="FFFFFF"/>
<palette_item index="1" name="Black" color="000000"/>
<palette_item index="2" name="Red" color="C72B3B"/>
</palette>
<fullstitches>
<stitch x="0" y="0" palindex="2"/><stitch x="4" y="0" palindex="2"/><stitch x="2" y="3" palindex="2"/>
</fullstitches>
<backstitches/>
</chart>
)";

// The palette at (50, 80): swatches of colours 2 on from (52, 92), 12 apart
// (kept colour 0 black, 1 red); the back-stitch tool under them.
const std::string kBackStitchTool = "click 88 108\nwait 10\n";
std::string swatch(int kept) { return "click " + std::to_string(58 + 12 * kept) + " 96\nwait 10\n"; }

// A drag from one screen point to another with the left button.
std::string drag(int x1, int y1, int x2, int y2) {
    return "move " + std::to_string(x1) + " " + std::to_string(y1) + "\npress left\nwait 10\nmove " +
           std::to_string((x1 + x2) / 2) + " " + std::to_string((y1 + y2) / 2) + "\nwait 10\nmove " +
           std::to_string(x2) + " " + std::to_string(y2) + "\nwait 10\nrelease left\nwait 20\n";
}

class BackStitchRoad : public ::testing::Test {
protected:
    // The script, then Quit answered "Yes, discard" unless the script ends
    // the program itself.
    support::RunResult run(const std::string& script, bool ends_itself = false) {
        support::RunOptions options;
        options.script = "wait 100\n" + script + (ends_itself ? "" : quit_discarding());
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    support::RunResult tool(std::vector<std::string> args) {
        support::RunOptions options;
        options.program = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
        options.args = std::move(args);
        return support::RunProgram(options);
    }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }
    std::string q(const std::string& file, const std::string& expression) {
        return support::xpath(dir_.file(file), expression);
    }
    support::TempDir dir_;
};

// The screen point of chart corner (0, 0): one pixel up and left of the
// first red pixel (the inside of square 0, 0).
bool chart_origin(const RgbImage& screen, int& x0, int& y0) {
    for (int y = 0; y < screen.height; ++y)
        for (int x = 150; x < screen.width; ++x)
            if (screen.at(x, y) == kRed) {
                x0 = x - 1;
                y0 = y - 1;
                return true;
            }
    return false;
}

TEST_F(BackStitchRoad, DrawnByMouseTheyStandAtTheirCornersInTheChartTheOxsAndThePdf) {
    dir_.write("two.oxs", kPattern);
    const std::string open = "key l\n" + choose_file("two.oxs") + "key g\nwait 50\nkey enter\nwait 100\n";
    const support::RunResult first = run(open + "move 600 470\nshot " + dir_.file("chart.png") + "\n");
    ASSERT_EQ(first.status, 0) << first.err;
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(chart_origin(image("chart.png"), x0, y0));
    auto at = [&](int cx, int cy, int off) { return std::make_pair(x0 + 8 * cx + off, y0 + 8 * cy + off); };

    // Black from corner (0, 0) to (5, 4), pressed and released a pixel or
    // two off the corners; red down column line 1; a black line across row
    // line 2, then unpicked with a right click on its middle.
    const auto [ax, ay] = at(0, 0, 1);
    const auto [bx, by] = at(5, 4, -2);
    const auto [cx, cy] = at(1, 4, 2);
    const auto [dx, dy] = at(1, 0, -1);
    const auto [ex, ey] = at(0, 2, 0);
    const auto [fx, fy] = at(5, 2, 0);
    const std::string draw = "key p\nwait 50\n" + kBackStitchTool + swatch(0) + drag(ax, ay, bx, by) + swatch(1) +
                             drag(cx, cy, dx, dy) + swatch(0) + drag(ex, ey, fx, fy) + "move " +
                             std::to_string(x0 + 8 * 3 + 4) + " " + std::to_string(y0 + 16) +
                             "\npress right\nwait 10\nrelease right\nwait 50\nmove 600 470\nwait 10\n";
    const support::RunResult sewn =
        run(open + draw + "shot " + dir_.file("sewn.png") + "\nkey s\n" + choose_file("sewn.oxs"));
    ASSERT_EQ(sewn.status, 0) << sewn.err;
    EXPECT_EQ(sewn.err.find("Back stitches are sewn"), std::string::npos) << sewn.err;

    // On the screen: 2 pixels wide on the 8-pixel squares, centred on the
    // grid line; the unpicked line gone, the grid there black again.
    const RgbImage screen = image("sewn.png");
    for (int y = 1; y < 32; ++y) {
        if (y % 8 == 0) continue;
        EXPECT_EQ(screen.at(x0 + 8 - 1, y0 + y), kRed) << "column line 1, row pixel " << y;
        EXPECT_EQ(screen.at(x0 + 8, y0 + y), kRed) << "column line 1, row pixel " << y;
        EXPECT_NE(screen.at(x0 + 8 + 2, y0 + y), kRed) << "column line 1 is 2 wide, " << y;
    }
    // The slant from (0, 0) to (40, 32) passes (20, 16) and (30, 24).
    EXPECT_EQ(screen.at(x0 + 20, y0 + 16), kBlack);
    EXPECT_EQ(screen.at(x0 + 29, y0 + 23), kBlack);
    EXPECT_EQ(screen.at(x0 + 20, y0 + 20), kWhite) << "off the slant";
    EXPECT_EQ(screen.at(x0 + 28, y0 + 15), kWhite) << "the unpicked line is gone";
    EXPECT_EQ(screen.at(x0 + 28, y0 + 16), kBlack) << "and the grid line under it is back";

    // In the OXS file: x1, y1, x2, y2 in stitch corners, in their colours.
    EXPECT_EQ(q("sewn.oxs", "count(//backstitch)"), "2");
    EXPECT_EQ(q("sewn.oxs", "string(//palette_item[@index=//backstitch[@x1=0 and @y1=0 and @x2=5 and @y2=4]/"
                            "@palindex]/@color)"),
              "000000");
    EXPECT_EQ(q("sewn.oxs", "string(//palette_item[@index=//backstitch[@x1=1 and @y1=4 and @x2=1 and @y2=0]/"
                            "@palindex]/@color)"),
              "C72B3B");

    // Opened again and saved: the same back stitches; its PDF pattern draws
    // them over the chart (5 x 4 squares of 20 pt).
    const support::RunResult again = tool({dir_.file("sewn.oxs"), "--gridded", "--oxs", dir_.file("again.oxs"),
                                           "--pdf", dir_.file("sewn.pdf")});
    ASSERT_EQ(again.status, 0) << again.err;
    for (const char* e : {"count(//backstitch)", "string(//backstitch[1]/@x2)", "string(//backstitch[2]/@y1)",
                          "string(//palette_item[@index=//backstitch[1]/@palindex]/@color)"})
        EXPECT_EQ(q("again.oxs", e), q("sewn.oxs", e)) << e;
    // Undo puts the unpicked line back, then takes the last two sewn away;
    // redo sews the red one again: the list and the chart alike.
    const std::string undo = "key ctrl+z\nwait 20\n", redo = "key ctrl+y\nwait 20\n";
    const support::RunResult undone =
        run(open + draw + undo + "move 600 470\nwait 10\nshot " + dir_.file("undone.png") + "\nkey s\n" +
            choose_file("three.oxs") + undo + undo + "key s\n" + choose_file("one.oxs") + redo + "key s\n" +
            choose_file("redone.oxs"));
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(image("undone.png").at(x0 + 28, y0 + 15), kBlack) << "the unpicked line is back";
    EXPECT_EQ(q("three.oxs", "count(//backstitch)"), "3");
    EXPECT_EQ(q("three.oxs", "string(//backstitch[3]/@y1)"), "2");
    EXPECT_EQ(q("one.oxs", "count(//backstitch)"), "1");
    EXPECT_EQ(q("one.oxs", "string(//backstitch/@x2)"), "5");
    EXPECT_EQ(q("redone.oxs", "count(//backstitch)"), "2");
    EXPECT_EQ(q("redone.oxs", "string(//backstitch[2]/@x1)"), "1");

    const RgbImage page = support::printed::rendered_page(dir_.file("sewn.pdf"), 2, 72, dir_.file("page.ppm"));
    constexpr double kLeft = 36 + 24 + 5, kTop = 36 + 40 + 12 + 5, kSquare = 20;
    auto pdf_at = [&](double x, double y) { return page.at(int(kLeft + x * kSquare), int(kTop + y * kSquare)); };
    const Rgb slant = pdf_at(2.5, 2.0), column = pdf_at(1.0, 2.5), off = pdf_at(3.5, 1.5);
    EXPECT_LT(slant.r + slant.g + slant.b, 120) << "black on the slant";
    EXPECT_GT(column.r, 150);
    EXPECT_LT(column.g, 90) << "red down column line 1";
    EXPECT_GT(off.r + off.g + off.b, 600) << "cloth off the lines";
}

TEST_F(BackStitchRoad, QuitAsksBeforeBackStitchesNoPatternFileHasAreLost) {
    // One back stitch sewn: Quit asks about the Source window (after the
    // new chart); kept, the chart saved as OXS, Quit asks no more about it.
    dir_.write("two.oxs", kPattern);
    const std::string open = "key l\n" + choose_file("two.oxs") + "key g\nwait 50\nkey enter\nwait 100\n";
    ASSERT_EQ(run(open + "move 600 470\nshot " + dir_.file("chart.png") + "\n").status, 0);
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(chart_origin(image("chart.png"), x0, y0));
    const std::string sew = "key p\nwait 50\n" + kBackStitchTool + swatch(0) + drag(x0 + 1, y0 + 1, x0 + 39, y0 + 31) +
                            "move 600 470\nwait 10\n";
    const support::RunResult result =
        run(open + sew + "key q\nwait 20\n" + discard_changes() + "wait 20\nshot " + dir_.file("asks.png") + "\n" +
                keep_changes() + "key s\n" + choose_file("sewn.oxs") + "key q\nwait 20\n" + discard_changes(),
            true);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(support::shows_text(image("asks.png"), kWhite, {40, 220, 600, 240},
                                    "The Source window has changes that were not saved.  Discard them?"));
    EXPECT_EQ(q("sewn.oxs", "count(//backstitch)"), "1");
}

}  // namespace
