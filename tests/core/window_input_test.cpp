// The mouse as users of today's programs use it, through the whole editor on
// the headless display: a picture file dropped on the window loads (with
// Shift as a gridded source), the wheel scrolls the chart under the pointer
// (with Shift sideways) and the file requester's list, a drag of the right
// button pans the chart, and a click on a menu title leaves the menu open
// for a click on an item.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using support::user::quit_discarding;

constexpr Rgb kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};
// Menu items and the file requester's lines are light grey.
constexpr Rgb kGrey{0xA8, 0xA8, 0xA8};
constexpr _rect kWholeScreen{0, 0, 639, 479};

class WindowInput : public ::testing::Test {
protected:
    void SetUp() override { copy_sailboat("sailboat.pcx"); }
    void copy_sailboat(const std::string& name) {
        std::filesystem::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/sailboat.pcx", dir_.file(name));
    }
    support::RunResult run(const std::string& script) {
        support::RunOptions options;
        options.env = {{"METAPARM", "-v:1;"}};
        options.script = "wait 100\n" + script + "wait 30\n" + quit_discarding();
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    std::string shot(const std::string& name) { return "shot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }
    support::TempDir dir_;
};

// The region of after equals that of before moved by (dx, dy): what showed
// at (x + dx, y + dy) now shows at (x, y).
void expect_moved(const RgbImage& before, const RgbImage& after, int dx, int dy, const char* what) {
    int differing = 0, coloured = 0;
    for (int y = 40; y < 300; ++y)
        for (int x = 180; x < 500; ++x) {
            differing += !(after.at(x, y) == before.at(x + dx, y + dy));
            coloured += !(after.at(x, y) == kBlack);
        }
    EXPECT_EQ(differing, 0) << what;
    EXPECT_GT(coloured, 1000) << what << ": the chart is there";
}

TEST_F(WindowInput, ADroppedPictureBecomesAChartThatTheWheelAndTheRightButtonMove) {
    // The sailboat dropped, its colours and grid taken as proposed, the
    // Usage window (138 wide at the right edge) closed, the chart generated.
    const std::string script =
        "move 300 300\ndrop sailboat.pcx\nwait 100\nkey enter\nwait 100\nkey enter\nwait 1000\n"
        "click 506 17\nwait 30\nkey g\nwait 100\nkey enter\nwait 300\n"
        "move 630 470\n" + shot("chart.png") +
        "move 400 300\nwheel -3\nwait 30\nmove 630 470\n" + shot("down.png") +
        "move 400 300\nwheel shift -2\nwait 30\nmove 630 470\n" + shot("right.png") +
        "move 400 300\nwheel 1\nwait 30\nmove 630 470\n" + shot("up.png") +
        "move 400 300\npress right\nmove 350 250\nmove 300 200\nrelease right\nwait 30\nmove 630 470\n" +
        shot("panned.png");
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage chart = image("chart.png"), down = image("down.png"), right = image("right.png");
    const RgbImage up = image("up.png"), panned = image("panned.png");
    EXPECT_TRUE(support::shows_text(chart, kBlack, kWholeScreen, "Output")) << "the chart's window";
    // Three notches down move the view 48 pixels down; two with Shift 32
    // to the right; one up 16 back; the drag takes the view along with the
    // pointer's 100 pixels up and left.
    expect_moved(chart, down, 0, 48, "wheel down");
    expect_moved(down, right, 32, 0, "wheel with Shift");
    expect_moved(up, right, 0, 16, "wheel up");
    expect_moved(up, panned, 100, 100, "right-button drag");
}

TEST_F(WindowInput, AFileDroppedWithShiftLoadsAsTheGriddedSource) {
    const support::RunResult result =
        run("move 300 300\ndrop shift sailboat.pcx\nwait 100\n" + shot("gridding.png") + "key enter\nwait 100\n" +
            "move 630 470\n" + shot("source.png"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(support::shows_text(image("gridding.png"), kWhite, kWholeScreen, "Stitch Size"))
        << "the Gridding dialog of Load Gridded Source";
    EXPECT_TRUE(support::shows_text(image("source.png"), kBlack, kWholeScreen, "Source"));
}

TEST_F(WindowInput, TheWheelScrollsTheFileRequestersListThreeLinesANotch) {
    for (int i = 0; i < 16; ++i) copy_sailboat("p" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".pcx");
    const support::RunResult result =
        run("key L\nwait 50\nmove 250 260\n" + shot("list.png") + "wheel -1\nwait 30\n" + shot("scrolled.png") +
            "wheel 5\nwait 30\n" + shot("back.png") + "key Esc\nwait 50\nclick 320 240\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const RgbImage list = image("list.png"), scrolled = image("scrolled.png"), back = image("back.png");
    EXPECT_TRUE(support::shows_text(list, kGrey, kWholeScreen, "p00.pcx"));
    EXPECT_FALSE(support::shows_text(scrolled, kGrey, kWholeScreen, "p02.pcx"));
    EXPECT_TRUE(support::shows_text(scrolled, kGrey, kWholeScreen, "p03.pcx"));
    EXPECT_TRUE(support::shows_text(back, kGrey, kWholeScreen, "p00.pcx")) << "up as far as the first line";
}

TEST_F(WindowInput, AClickOnAMenuTitleLeavesItOpenForAClickOnAnItem) {
    // The Project menu is the bar's first.
    ASSERT_EQ(run("click 20 5\nwait 30\nmove 600 400\n" + shot("open.png") + "key Esc\n").status, 0);
    const _point about = support::find_text(image("open.png"), kGrey, kWholeScreen, "About");
    ASSERT_GE(about.X, 0) << "Project stays open after the click on its title";

    const support::RunResult result =
        run("click 20 5\nwait 30\nclick " + std::to_string(about.X + 8) + " " + std::to_string(about.Y + 4) +
            "\nwait 50\n" + shot("about.png") + "click 300 300\nwait 30\n" +
            "click 100 5\nwait 30\nkey Esc\nwait 30\nmove 600 400\n" + shot("closed.png") +
            "click 20 5\nwait 30\nclick 300 300\nwait 30\nmove 600 400\n" + shot("clicked_away.png"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(support::shows_text(image("about.png"), kWhite, kWholeScreen, "Tessivar Stitch Editor"));
    EXPECT_FALSE(support::shows_text(image("closed.png"), kGrey, kWholeScreen, "Change Printer")) << "Esc closed Print";
    EXPECT_FALSE(support::shows_text(image("clicked_away.png"), kGrey, kWholeScreen, "About"))
        << "a click elsewhere closed Project";
}

}  // namespace
