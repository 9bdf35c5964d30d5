// Undo and Redo and the questions before unsaved work is lost, through the
// whole program by mouse and keys on the headless display: touch-up strokes
// on the gridded source and the chart, Change Colors and Generate Output
// undone and redone, the history keeping the newest hundred steps; Quit,
// Generate Output, Load and a close box asking first, and only when work
// would be lost (not once Undo brings back what was saved); a stitch touched
// up on the Reduced window kept by the chart. Screen pixels are compared
// between shots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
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
    // Runs the editor on the loaded source with script, ending by Quit
    // (which discards unsaved work unless told it is all saved).
    void run(const std::string& script, bool all_saved = false) {
        support::RunOptions options;
        options.script = "wait 100\n" + load_source("source.pcx") + script + (all_saved ? "key q\n" : quit_discarding());
        options.workingDir = dir_.path().string();
        const support::RunResult result = support::RunProgram(options);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.err.find("End of Tessivar Stitch Editor"), std::string::npos);
    }
    std::string shot(const std::string& name) { return "move 600 470\nshot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }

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

// Whether a shot shows the question about the window's unsaved work.
bool asks_about(const RgbImage& shot, const std::string& title) {
    return support::shows_text(shot, Rgb{0xFF, 0xFF, 0xFF}, {40, 220, 600, 240},
                               "The " + title + " window has changes that were not saved.  Discard them?");
}

TEST_F(UndoRoad, QuitAsksAboutUnsavedWorkAndKeepingItGoesOnWorking) {
    // A touched-up stitch, then Quit: "No, keep them" leaves the editor
    // running (Undo still works); the second Quit is answered "Yes, discard".
    run(kOpenPalette + swatch(1) + "click " + on_stitch(0, 0) + "\nwait 20\nkey q\nwait 20\n" + shot("asked.png") +
        keep_changes() + shot("kept.png") + kUndo + shot("undone.png"));

    const RgbImage asked = image("asked.png"), kept = image("kept.png");
    EXPECT_TRUE(asks_about(asked, "Source"));
    EXPECT_TRUE(support::shows_text(asked, Rgb{0xFF, 0xFF, 0xFF}, {40, 238, 600, 258}, "No, keep them"));
    EXPECT_TRUE(support::shows_text(asked, Rgb{0xFF, 0xFF, 0xFF}, {40, 238, 600, 258}, "Yes, discard"));
    EXPECT_FALSE(asks_about(kept, "Source"));
    EXPECT_EQ(stitch(kept, 0, 0), rgb(B)) << "the work is still there";
    EXPECT_EQ(stitch(image("undone.png"), 0, 0), rgb(A)) << "and the editor still works";
}

TEST_F(UndoRoad, NothingIsAskedWhenAllIsSaved) {
    // The loaded source untouched, a chart touched up and saved: Quit's key
    // alone ends the editor (run fails on a question nobody answers).
    run(kGenerate + kOpenPalette + swatch(2) + "click " + on_square(0, 0) + "\nwait 20\nkey s\n" +
            choose_file("chart.pcx"),
        true);
    EXPECT_EQ(support::DecodeWithNetpbm("pcxtoppm", dir_.file("chart.pcx")).at(179 - 161, 25 - 23), rgb(F))
        << "touched up (the window's content from (161, 23))";
}

TEST_F(UndoRoad, UndoBackToTheSavedWorkAsksNothingAndRedoAsksAgain) {
    // The chart saved; a chart square and a source stitch touched up, both
    // undone: the loaded source and the saved chart are back, so Quit's key
    // alone ends the editor.
    const std::string touch_both = kOpenPalette + swatch(2) + "click " + on_square(0, 0) + "\nwait 20\n" +
                                   swatch(1) + "click " + on_stitch(0, 0) + "\nwait 20\n";
    run(kGenerate + "key s\n" + choose_file("chart.pcx") + touch_both + kUndo + kUndo, true);

    // Undone, then redone: the stitch is unsaved work again; undone once
    // more, Quit ends at once.
    run(kOpenPalette + swatch(1) + "click " + on_stitch(0, 0) + "\nwait 20\n" + kUndo + kRedo + "key q\nwait 20\n" +
        shot("redone-asks.png") + keep_changes() + kUndo + "key q\n", true);
    EXPECT_TRUE(asks_about(image("redone-asks.png"), "Source"));

    // A touched-up source saved under a name of its own, then the first file
    // loaded again: undoing that load brings back what mine.pcx holds.
    run(kOpenPalette + swatch(1) + "click " + on_stitch(0, 0) + "\nwait 20\nkey S\n" + choose_file("mine.pcx") +
            load_source("source.pcx") + kUndo,
        true);
}

TEST_F(UndoRoad, GenerateOutputLoadAndACloseBoxAskBeforeATouchedUpChartIsLost) {
    // A new chart is drawn again without a question; once touched up,
    // Generate Output asks: kept, the touch stays; discarded, a new chart.
    // Then a Load and the chart's close box (at 164, 18) ask the same.
    const std::string touch = kOpenPalette + swatch(2) + "click " + on_square(0, 0) + "\nwait 20\n";
    run(kGenerate + kGenerate + touch + "key g\nwait 20\n" + shot("generate-asks.png") + keep_changes() +
        shot("kept.png") + "key g\nwait 20\n" + discard_changes() + "wait 50\nkey enter\nwait 100\n" +
        shot("new-chart.png") + touch + "key l\nwait 20\n" + shot("load-asks.png") + keep_changes() +
        click(164, 18) + shot("close-asks.png") + keep_changes() + shot("still-open.png"));

    EXPECT_TRUE(asks_about(image("generate-asks.png"), "Output"));
    EXPECT_EQ(square(image("kept.png"), 0, 0), rgb(F));
    EXPECT_EQ(square(image("new-chart.png"), 0, 0), rgb(A)) << "drawn again from the source";
    EXPECT_TRUE(asks_about(image("load-asks.png"), "Output"));
    EXPECT_TRUE(asks_about(image("close-asks.png"), "Output"));
    EXPECT_EQ(square(image("still-open.png"), 0, 0), rgb(F));
}

TEST_F(UndoRoad, AStitchTouchedUpOnTheReducedWindowIsKeptByTheChart) {
    // Load Ungridded Import of the blocks picture, 4 x 2 stitches, the
    // Usage window closed; a click near the corner of stitch (3, 0) (C)
    // paints the whole 10 x 10 stitch in F, and the chart shows it.
    support::RunOptions options;
    options.script = "wait 100\nkey L\n" + choose_file("blocks.pcx") + "key enter\nwait 100\n" +
                     set_stitches("4", "2") + "key enter\nwait 100\n" + click(506, 17) + "wait 30\n" + kOpenPalette +
                     swatch(2) + "click 52 24\nwait 20\n" + shot("touched.png") + kGenerate + shot("chart.png") +
                     "key s\n" + choose_file("chart.pcx") + quit_discarding();
    options.workingDir = dir_.path().string();
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage touched = image("touched.png");
    for (int y = 23; y <= 32; ++y)
        for (int x = 51; x <= 60; ++x) ASSERT_EQ(touched.at(x, y), rgb(F)) << x << "," << y;
    EXPECT_EQ(touched.at(50, 23), rgb(B)) << "stitch (2, 0) untouched";
    EXPECT_EQ(touched.at(51, 33), rgb(A)) << "stitch (3, 1), G become A, untouched";
    EXPECT_EQ(square(image("chart.png"), 3, 0), rgb(F));
    // The saved chart, read by netpbm: the window's content from (161, 23).
    EXPECT_EQ(support::DecodeWithNetpbm("pcxtoppm", dir_.file("chart.pcx")).at(179 + 24 - 161, 25 - 23), rgb(F));
}

TEST_F(UndoRoad, KeptColourChangesAreUndoneAndRedoneBeforeOk) {
    // The colour reduction dialog of the blocks picture: rank 2 (F) un-kept
    // by its Keep cell at (75, 41), undone, redone, undone again; OK, then
    // 4 x 2 stitches: F's stitch (2, 1) is F in the Reduced window.
    const std::string keep_cell = click(53 + 9 * 2 + 4, 41);
    support::RunOptions options;
    options.script = "wait 100\nkey L\n" + choose_file("blocks.pcx") + shot("proposed.png") + keep_cell +
                     shot("unkept.png") + kUndo + shot("undone.png") + "key shift+ctrl+z\nwait 20\n" +
                     shot("redone.png") + kUndo + "key enter\nwait 100\n" + set_stitches("4", "2") +
                     "key enter\nwait 100\n" + click(506, 17) + "wait 30\n" + shot("reduced.png") +
                     quit_discarding();
    options.workingDir = dir_.path().string();
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;

    // The bars, the Keep row and the mapping grid, right of the swatches.
    constexpr _rect kDialog{52, 0, 251, 160};
    const RgbImage proposed = image("proposed.png"), unkept = image("unkept.png");
    EXPECT_FALSE(area(unkept, kDialog) == area(proposed, kDialog)) << "the Keep cell emptied";
    EXPECT_TRUE(area(image("undone.png"), kDialog) == area(proposed, kDialog));
    EXPECT_TRUE(area(image("redone.png"), kDialog) == area(unkept, kDialog));
    EXPECT_EQ(stitch(image("reduced.png"), 2, 1), rgb(F)) << "F kept, as the last Undo left it";
}

TEST_F(UndoRoad, ALoadIsUndoneWithTheWindowsItClosed) {
    // The chart saved, then loaded as the gridded source (every window
    // closes, the Gridding dialog taken as deduced): Undo brings back the
    // source and the chart as they were; Redo the loaded one.
    run(kGenerate + "key s\n" + choose_file("chart.pcx") + shot("before.png") + "key l\n" + choose_file("chart.pcx") +
        "key enter\nwait 50\n" + shot("loaded.png") + kUndo + shot("undone.png") + kRedo + shot("redone.png"));

    const RgbImage before = image("before.png"), loaded = image("loaded.png");
    constexpr _rect kScreen{0, 11, 639, 479};
    EXPECT_FALSE(area(loaded, kScreen) == area(before, kScreen));
    EXPECT_TRUE(area(image("undone.png"), kScreen) == area(before, kScreen));
    EXPECT_TRUE(area(image("redone.png"), kScreen) == area(loaded, kScreen));
}

}  // namespace
