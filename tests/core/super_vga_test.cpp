// The editor on each Super VGA mode, as a user takes the bundled sailboat
// from picture to chart: the menu bar spans the screen, the file requester
// and the Gridding dialog stand in its middle, the output form is drawn at
// the largest whole scale of its 320 x 200 layout that fits and is centred,
// the chart's window reaches the screen's right and bottom edges, and titles
// and message text stay readable on the 256 colours.
#include <gtest/gtest.h>

#include <algorithm>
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
using support::user::choose_file;
using support::user::quit_discarding;

constexpr Rgb kBlack{0, 0, 0}, kWhite{0xFF, 0xFF, 0xFF};

struct Mode {
    const char* switches;
    int width, height;
    int form_scale;  // 320 x 200 times this fits
};

// The box of every pixel that is not black.
_rect drawn_box(const RgbImage& shot) {
    _rect box{int16_t(shot.width), int16_t(shot.height), -1, -1};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            if (shot.at(x, y) == kBlack) continue;
            box.Xmin = std::min<int16_t>(box.Xmin, int16_t(x));
            box.Ymin = std::min<int16_t>(box.Ymin, int16_t(y));
            box.Xmax = std::max<int16_t>(box.Xmax, int16_t(x));
            box.Ymax = std::max<int16_t>(box.Ymax, int16_t(y));
        }
    return box;
}

// The dialog's title, in yellow, stands in the middle of the screen across
// and over the middle down (the dialogs are centred, their titles on top).
void expect_title_centred(const RgbImage& shot, const std::string& title) {
    constexpr Rgb kYellow{0xFF, 0xFF, 0x54};
    const _point at = support::find_text(shot, kYellow, {0, 0, int16_t(shot.width - 1), int16_t(shot.height - 1)}, title);
    ASSERT_GE(at.X, 0) << title << " is not shown";
    EXPECT_NEAR(at.X + int(title.size()) * 8 / 2, shot.width / 2, 6) << title;
    EXPECT_GT(at.Y, shot.height / 4) << title;
    EXPECT_LT(at.Y, shot.height / 2) << title;
}

class SuperVga : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override {
        std::filesystem::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/sailboat.pcx", dir_.file("sailboat.pcx"));
    }
    std::string shot(const std::string& name) { return "shot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) {
        RgbImage image;
        EXPECT_TRUE(support::ReadPng(dir_.file(name), image)) << name;
        EXPECT_EQ(image.width, GetParam().width) << name;
        EXPECT_EQ(image.height, GetParam().height) << name;
        return image;
    }
    support::TempDir dir_;
};

TEST_P(SuperVga, TheMainDialogsStandInTheMiddleAndTheChartFillsTheScreen) {
    const Mode mode = GetParam();
    const int right = mode.width - 1, bottom = mode.height - 1;
    const std::string centre = "move " + std::to_string(mode.width / 2) + " " + std::to_string(mode.height / 2) + "\n";
    const std::string corner = "move " + std::to_string(right) + " " + std::to_string(bottom) + "\n";
    // The Usage window, 138 wide, stands at the right edge under the bar.
    const std::string usage_close = "click " + std::to_string(right - 133) + " 17\nwait 30\n";
    const std::string script = "wait 100\n" + corner + shot("start.png") + "key L\nwait 50\n" + centre +
                               shot("requester.png") + choose_file("sailboat.pcx") + "key enter\nwait 100\n" +
                               shot("gridding.png") + "key enter\nwait 100\n" + corner + shot("usage.png") +
                               usage_close + "key g\nwait 100\n" + centre + shot("form.png") +
                               "key enter\nwait 200\n" + corner + shot("chart.png") + "key a\nwait 50\n" +
                               shot("about.png") + "click 0 " + std::to_string(bottom) + "\nwait 30\n" +
                               quit_discarding(mode.width, mode.height);
    support::RunOptions options;
    options.env = {{"METAPARM", mode.switches}};
    options.script = script;
    options.workingDir = dir_.path().string();
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage start = image("start.png");
    EXPECT_EQ(start.at(right, 0), kWhite) << "the menu bar's frame reaches the right edge";
    EXPECT_TRUE(support::shows_text(start, kWhite, {0, 0, 100, 12}, "Project"));

    expect_title_centred(image("requester.png"), "Load Import");
    const RgbImage gridding = image("gridding.png");
    expect_title_centred(gridding, "Gridding");
    EXPECT_TRUE(support::shows_text(gridding, kWhite, {0, 0, int16_t(right), int16_t(bottom)}, "Stitches"));

    // The active Usage window's title, black on its inverted bar.
    const RgbImage usage = image("usage.png");
    EXPECT_TRUE(support::shows_text(usage, kBlack, {int16_t(right - 140), 10, int16_t(right), 24}, "Usage"));

    // The form's drawing, taken back to its 320 x 200 layout, lies at the same
    // place on every screen (give or take the one-pixel lines of its frames).
    const RgbImage form = image("form.png");
    const int f = mode.form_scale, left = (mode.width - 320 * f) / 2, top = (mode.height - 200 * f) / 2;
    const _rect drawn = drawn_box(form);
    EXPECT_NEAR(double(drawn.Xmin - left) / f, 9, 1) << "left " << drawn.Xmin;
    EXPECT_NEAR(double(drawn.Xmax + 1 - left) / f, 277, 1) << "right " << drawn.Xmax;
    EXPECT_NEAR(double(drawn.Ymin - top) / f, 9, 1.5) << "top " << drawn.Ymin;
    EXPECT_NEAR(double(drawn.Ymax + 1 - top) / f, 178.5, 1) << "bottom " << drawn.Ymax;

    // 200 x 150 stitches of 8 x 8 pixels are larger than any screen: the
    // chart's window is cut at the edges, its frame on the last column and row.
    const RgbImage chart = image("chart.png");
    EXPECT_EQ(chart.at(right, bottom / 2), kWhite);
    EXPECT_EQ(chart.at(right / 2, bottom), kWhite);
    int coloured = 0;
    for (int y = bottom - 16; y < bottom; ++y)
        for (int x = right - 16; x < right; ++x) coloured += chart.at(x, y) != kBlack;
    EXPECT_GT(coloured, 16 * 16 / 2) << "the chart's squares reach the far corner";

    EXPECT_TRUE(support::shows_text(image("about.png"), kWhite, {0, 0, int16_t(right), int16_t(bottom)}, "Tessivar Stitch Editor"));
}

INSTANTIATE_TEST_SUITE_P(Modes, SuperVga,
                         ::testing::Values(Mode{"-v:1;", 640, 480, 2}, Mode{"-v:2;", 800, 600, 2},
                                           Mode{"-v:3;", 1024, 768, 3}, Mode{"-v:4;", 1280, 1024, 4}),
                         [](const auto& info) { return "v" + std::to_string(info.index + 1); });

// On 320 x 200 with 256 colours too: the active window's title stays black
// on its inverted bar and a message's text white, whatever colours the top
// of the palette holds.
TEST(SmallScreen, TitlesAndMessageTextStayReadableOn256Colours) {
    support::TempDir dir;
    std::filesystem::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/sailboat.pcx", dir.file("sailboat.pcx"));
    support::RunOptions options;
    options.env = {{"METAPARM", "-e:8;"}};
    options.workingDir = dir.path().string();
    options.script = "wait 100\nkey L\n" + choose_file("sailboat.pcx") + "key enter\nwait 100\nkey enter\nwait 1000\n" +
                     "move 0 199\nshot " + dir.file("usage.png") + "\nclick 186 17\nwait 30\nkey a\nwait 50\nshot " +
                     dir.file("about.png") + "\nclick 0 199\nwait 30\n" + quit_discarding(320, 200);
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;
    RgbImage usage, about;
    ASSERT_TRUE(support::ReadPng(dir.file("usage.png"), usage));
    ASSERT_TRUE(support::ReadPng(dir.file("about.png"), about));
    EXPECT_TRUE(support::shows_text(usage, kBlack, {170, 10, 319, 24}, "Usage"));
    EXPECT_TRUE(support::shows_text(about, kWhite, {0, 0, 319, 199}, "Tessivar Stitch Editor"));
}

}  // namespace
