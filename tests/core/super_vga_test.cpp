// The editor on each Super VGA mode, as a user takes the bundled sailboat
// from picture to chart: the menu bar spans the screen, the file requester
// and the Gridding dialog stand in its middle, the output form is drawn at
// the largest whole scale of its 320 x 200 layout that fits and is centred,
// the chart's window reaches the screen's right and bottom edges, and titles
// and message text stay readable on the 256 colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/contrast.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using support::contrast;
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
        const RgbImage image = support::read_png(dir_.file(name));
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
                               shot("requester.png") + choose_file("sailboat.pcx") + shot("reduction.png") + "key enter\nwait 100\n" +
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
    // "Import Color Reduction", in the picture's darkest colour, heads its
    // dialog: at the top left of 640 x 480, which it was laid out for, in
    // the middle of larger screens.
    const std::string reduction = "Import Color Reduction";
    const _point heading = support::find_text(image("reduction.png"), kBlack, {0, 0, int16_t(right), int16_t(bottom)}, reduction);
    const bool larger = mode.width > 640;
    EXPECT_NEAR(heading.X + int(reduction.size()) * 8 / 2, larger ? mode.width / 2 : 132, 6);
    EXPECT_NEAR(heading.Y, larger ? mode.height / 2 - 86 : 0, 8);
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
    // The bottom row holds the knitting choices.
    EXPECT_NEAR(double(drawn.Ymax + 1 - top) / f, 194.5, 1) << "bottom " << drawn.Ymax;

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

// A 64 x 32 picture of 8 x 8 blocks in 16 colours whose entries 0 and 15,
// where the screen's titles and ground have their colours, are two nearly
// equal greys; the palette's order is given to ppmtopcx.
constexpr Rgb kGreyPalette[16] = {{128, 128, 128}, {200, 40, 40},   {40, 200, 40},   {40, 40, 200},
                                  {232, 232, 32},  {40, 200, 200},  {200, 40, 200},  {240, 160, 40},
                                  {90, 60, 30},    {250, 250, 250}, {20, 20, 20},    {120, 200, 120},
                                  {160, 120, 220}, {60, 120, 60},   {200, 120, 120}, {132, 132, 132}};
int grey_picture_entry(int x, int y) { return (x / 8 + y / 8 * 8) % 16; }

void make_grey_pcx(const support::TempDir& dir) {
    std::string palette = "P6\n16 1\n255\n", picture = "P6\n64 32\n255\n";
    for (const Rgb& c : kGreyPalette) palette += {char(c.r), char(c.g), char(c.b)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgb& c = kGreyPalette[grey_picture_entry(x, y)];
            picture += {char(c.r), char(c.g), char(c.b)};
        }
    const std::string command = "ppmtopcx -palette='" + dir.write("palette.ppm", palette) + "' '" +
                                dir.write("grey.ppm", picture) + "' > '" + dir.file("grey.pcx") + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

// The import window shows the picture's own palette, which lacks a dark
// ground and a light ink at entries 0 and 15: its title, the menu bar and
// the screen's ground take the palette's darkest and lightest entries, and
// the picture keeps every colour it has.
TEST(PicturePalette, TitlesStayReadableAndThePictureKeepsItsColours) {
    const struct {
        const char* switches;
        int width, height;
    } modes[] = {{"-e:8;", 320, 200}, {"-v:1;", 640, 480}, {"-e:7;", 640, 480}};
    support::TempDir dir;
    make_grey_pcx(dir);
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.switches);
        support::RunOptions options;
        options.env = {{"METAPARM", mode.switches}};
        options.workingDir = dir.path().string();
        const std::string corner_shot = "move " + std::to_string(mode.width - 1) + " " +
                                        std::to_string(mode.height - 1) + "\nshot ";
        // CANCEL in the colour reduction dialog leaves the import window
        // alone and active; then the import processed, the Usage window
        // closed, and the dialog (in the picture's palette) cancelled again
        // over the Reduced window.
        options.script = "wait 100\nkey L\n" + choose_file("grey.pcx") + "key c\nwait 100\n" + corner_shot +
                         dir.file("import.png") + "\nkey i\nwait 100\nkey enter\nwait 100\nkey enter\nwait 300\n" +
                         "click " + std::to_string(mode.width - 134) + " 17\nwait 50\nkey i\nwait 100\nkey c\n" +
                         "wait 100\n" + corner_shot + dir.file("reduced.png") + "\n" +
                         quit_discarding(mode.width, mode.height);
        const support::RunResult result = support::RunProgram(options);
        ASSERT_EQ(result.status, 0) << result.err;
        RgbImage shot;
        ASSERT_TRUE(support::ReadPng(dir.file("import.png"), shot));

        // The active title bar: its ink fills the bar, the title is in its ground.
        const Rgb bar = shot.at(62, 14), title_ink = shot.at(mode.width / 2, mode.height / 2);
        EXPECT_GE(contrast(bar, title_ink), 7.0);
        EXPECT_TRUE(support::shows_text(shot, title_ink, {10, 12, 65, 23}, "Import"));
        EXPECT_TRUE(support::shows_text(shot, bar, {0, 0, 100, 11}, "Project")) << "the menu bar";
        for (int y = 4; y < 32; y += 8)
            for (int x = 4; x < 64; x += 8)
                EXPECT_EQ(shot.at(1 + x, 23 + y), kGreyPalette[grey_picture_entry(x, y)]) << x << "," << y;

        // The Reduced window shows the chart's palette: white on black again.
        ASSERT_TRUE(support::ReadPng(dir.file("reduced.png"), shot));
        EXPECT_EQ(shot.at(82, 14), kWhite);
        EXPECT_TRUE(support::shows_text(shot, kBlack, {30, 12, 85, 23}, "Reduce"));
    }
}

}  // namespace
