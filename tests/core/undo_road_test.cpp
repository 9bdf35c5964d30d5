// Undo and Redo through the whole program, by mouse and keys on the headless
// display: touch-up strokes on the gridded source and the chart, Change
// Colors and Generate Output undone and redone, and the history keeping
// the newest hundred steps. Screen pixels are compared between shots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using namespace support::blocks;
using namespace support::user;

// Where the windows of a 4 x 2 source of 10 x 10 stitches show on the
// 640 x 480 screen: the source's stitch (c, r) from (21 + 10 c, 23 + 10 r);
// the default chart's square (c, r) inside from (178 + 8 c, 24 + 8 r), 7 x 7.
constexpr _rect kSourceBox{21, 23, 60, 42}, kChartBox{161, 23, 210, 47};
std::string on_stitch(int c, int r) { return std::to_string(26 + 10 * c) + " " + std::to_string(28 + 10 * r); }
std::string on_square(int c, int r) { return std::to_string(181 + 8 * c) + " " + std::to_string(27 + 8 * r); }
Rgb stitch(const RgbImage& shot, int c, int r) { return shot.at(26 + 10 * c, 28 + 10 * r); }
Rgb square(const RgbImage& shot, int c, int r) { return shot.at(179 + 8 * c, 25 + 8 * r); }

// Touch Up Palette, and swatch n of it (colour index n + 2) chosen.
const std::string kOpenPalette = "key p\nwait 50\n";
std::string swatch(int n) { return click(57 + 12 * n, 96); }
const std::string kUndo = "key ctrl+z\nwait 20\n", kRedo = "key ctrl+y\nwait 20\n";
const std::string kGenerate = "key g\nwait 50\nkey enter\nwait 100\n";

std::vector<Rgb> area(const RgbImage& shot, _rect box) {
    std::vector<Rgb> pixels;
    for (int y = box.Ymin; y <= box.Ymax; ++y)
        for (int x = box.Xmin; x <= box.Xmax; ++x) pixels.push_back(shot.at(x, y));
    return pixels;
}

class UndoRoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::make_blocks_source(dir_)); }
    // Runs the editor on the loaded source with script, ending by Quit.
    void run(const std::string& script) {
        support::RunOptions options;
        options.script = "wait 100\n" + load_source("source.pcx") + script + "key q\n";
        options.workingDir = dir_.path().string();
        const support::RunResult result = support::RunProgram(options);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    std::string shot(const std::string& name) { return "move 600 470\nshot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) {
        RgbImage image;
        EXPECT_TRUE(support::ReadPng(dir_.file(name), image)) << name;
        return image;
    }

    support::TempDir dir_;
};

TEST_F(UndoRoad, AStrokeIsUndoneAndRedoneWholeOnTheSourceAndTheChart) {
    // The source's kept colours by rank A B F E C D have indices 2 to 7.
    // One stroke over three stitches in index 3 (B): (0, 0) and (1, 0) were
    // A, (0, 1) was D.
    const std::string stroke = "move " + on_stitch(0, 0) + "\npress left\nwait 20\nmove " + on_stitch(1, 0) +
                               "\nwait 20\nmove " + on_stitch(0, 1) + "\nwait 20\nrelease left\nwait 20\n";
    // On the chart a click in index 4 (F) on square (3, 0), which was C.
    const std::string touch_chart = swatch(2) + "click " + on_square(3, 0) + "\nwait 20\n";
    run(shot("start.png") + kOpenPalette + swatch(1) + stroke + shot("stroke.png") + kUndo + shot("undone.png") +
        kRedo + shot("redone.png") + kGenerate + shot("chart.png") + touch_chart + shot("touched.png") + kUndo +
        shot("chart-undone.png") + kRedo + shot("chart-redone.png"));

    const RgbImage start = image("start.png"), stroked = image("stroke.png"), undone = image("undone.png"),
                   redone = image("redone.png");
    EXPECT_EQ(stitch(start, 0, 0), rgb(A));
    EXPECT_EQ(stitch(start, 0, 1), rgb(D));
    for (auto [c, r] : {std::pair{0, 0}, {1, 0}, {0, 1}}) EXPECT_EQ(stitch(stroked, c, r), rgb(B)) << c << "," << r;
    EXPECT_EQ(stitch(stroked, 3, 0), rgb(C)) << "not on the stroke";
    EXPECT_TRUE(area(undone, kSourceBox) == area(start, kSourceBox)) << "the whole stroke undone by one Undo";
    EXPECT_TRUE(area(redone, kSourceBox) == area(stroked, kSourceBox));

    const RgbImage chart = image("chart.png"), touched = image("touched.png");
    EXPECT_EQ(square(chart, 0, 0), rgb(B)) << "the chart is made from the redone source";
    EXPECT_EQ(square(chart, 3, 0), rgb(C));
    EXPECT_EQ(square(touched, 3, 0), rgb(F));
    EXPECT_TRUE(area(image("chart-undone.png"), kChartBox) == area(chart, kChartBox));
    EXPECT_TRUE(area(image("chart-redone.png"), kChartBox) == area(touched, kChartBox));
    EXPECT_TRUE(area(image("chart-redone.png"), kSourceBox) == area(stroked, kSourceBox));
}

TEST_F(UndoRoad, ChangeColorsAndGenerateOutputAreUndoneAndRedone) {
    // Change Colors: kept colour 0 (A, index 2) gets full blue.
    const std::string mixing =
        "key C\nwait 50\nmove 582 405\npress left\nwait 5000\nrelease left\nmove 5 5\npress right\nrelease right\nwait 50\n";
    // The second chart: symbols, numbering off (1 -> 2 -> 3 -> 0).
    const std::string second = "key g\nwait 50\nkey o\nkey r\nwait 5\nkey r\nwait 5\nkey r\nwait 5\nkey enter\nwait 100\n";
    run(kGenerate + shot("first.png") + second + shot("second.png") + kUndo + shot("back.png") + "key shift+ctrl+z\nwait 20\n" +
        shot("again.png") + mixing + shot("mixed.png") + kUndo + shot("unmixed.png") + kRedo + shot("remixed.png"));

    const RgbImage first = image("first.png"), second_chart = image("second.png");
    EXPECT_FALSE(area(first, kChartBox) == area(second_chart, kChartBox)) << "the second chart differs";
    EXPECT_TRUE(area(image("back.png"), kChartBox) == area(first, kChartBox)) << "Undo brings the first chart back";
    EXPECT_TRUE(area(image("again.png"), kChartBox) == area(second_chart, kChartBox)) << "Shift+Ctrl+Z redoes";

    const Rgb mixed{A[0], A[1], 255};
    EXPECT_EQ(stitch(image("mixed.png"), 0, 0), mixed);
    EXPECT_EQ(stitch(image("unmixed.png"), 0, 0), rgb(A));
    EXPECT_EQ(stitch(image("remixed.png"), 0, 0), mixed);
}

TEST_F(UndoRoad, TheHistoryKeepsTheNewestHundredSteps) {
    // Step 1 paints stitch (3, 0) (C) in F; steps 2 to 101 paint stitch
    // (0, 0) in B and in A by turns, ending in A.
    std::string steps = kOpenPalette + swatch(2) + "click " + on_stitch(3, 0) + "\nwait 5\n";
    for (int i = 0; i < 100; ++i) steps += swatch(i % 2 == 0 ? 1 : 0) + "click " + on_stitch(0, 0) + "\nwait 5\n";
    std::string undos;
    for (int i = 0; i < 99; ++i) undos += kUndo;
    run(steps + undos + shot("ninety-nine.png") + kUndo + shot("hundred.png") + kUndo + shot("more.png"));

    EXPECT_EQ(stitch(image("ninety-nine.png"), 0, 0), rgb(B)) << "step 2 not yet undone";
    const RgbImage hundred = image("hundred.png");
    EXPECT_EQ(stitch(hundred, 0, 0), rgb(A)) << "back before step 2";
    EXPECT_EQ(stitch(hundred, 3, 0), rgb(F)) << "step 1 was dropped from the history";
    EXPECT_TRUE(area(image("more.png"), kSourceBox) == area(hundred, kSourceBox)) << "nothing more to undo";
}

}  // namespace
