// The whole program on the headless display, driven by event scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/palette.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using support::Rgb;
using support::RgbImage;

// Runs the editor from start to quit on scripts of keys, pointer moves and waits, and judges it by
// its exit status, its error output and the pixels on the screen. The shots and recorded frames
// land in the fixture's scratch directory and are read back from there as images, so a run must
// come before any look at its pictures. The checks compare single pixels, counts of ink or whole
// images, which ties them to the fixed places of bar, menus, panel and windows.
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {0xFF, 0xFF, 0xFF};
constexpr Rgb kErrorRed = {0xA8, 0, 0};
const std::string kExitLine = "\nEnd of Tessivar Stitch Editor\n";

// The bar is 10 rows high; item i (from 0) of a pull-down spans rows
// 10 + 10 i to 19 + 10 i.
int item_top(int i) { return 10 + 10 * i; }

class Program : public ::testing::Test {
protected:
    // Runs the editor in a scratch directory with the script; "@" in the
    // script stands for that directory.
    support::RunResult run(std::string script, bool with_title = false) {
        if (with_title)
            std::filesystem::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/title.bbm",
                                       dir_.file("title.bbm"));
        // Each search begins again at the front of the script, so the directory's path must not
        // hold an "@" itself, or the loop would not end.
        for (size_t at; (at = script.find('@')) != std::string::npos;)
            script.replace(at, 1, dir_.path().string());
        support::RunOptions options;
        options.script = script;
        options.workingDir = dir_.path().string();
        options.env = {{"METARECORD", dir_.file("frames")}};
        return support::RunProgram(options);
    }
    RgbImage shot(const std::string& name) {
        return support::read_png(dir_.file(name));
    }
    // The recorded frames, in order.
    std::vector<RgbImage> frames() {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.file("frames")))
            paths.push_back(entry.path());
        // A directory iterator gives its entries in no set order. Sorting by path restores the
        // recorded order as long as the names sort that way, and the title test needs the last one
        // to be the final screen.
        std::sort(paths.begin(), paths.end());
        std::vector<RgbImage> images(paths.size());
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // cannot stand in a function that returns one.
        for (size_t i = 0; i < paths.size(); ++i) EXPECT_TRUE(support::ReadPng(paths[i], images[i]));
        return images;
    }
    static bool shows_title_picture(const RgbImage& image) {
        return image.at(5, 5) == Rgb{0xB0, 0x20, 0x30} && image.at(305, 380) == Rgb{0xF4, 0xEC, 0xD8} &&
               image.at(41, 101) == Rgb{0xB0, 0x20, 0x30};
    }
    // The empty screen of the main loop: the menu bar and nothing else.
    static void expect_empty_screen(const RgbImage& image) {
        EXPECT_EQ(image.at(320, 0), kWhite) << "the bar's frame";
        EXPECT_EQ(image.at(320, 9), kWhite);
        int ink = 0;
        for (int x = 2; x < 58; ++x)
            for (int y = 1; y < 9; ++y) ink += !(image.at(x, y) == kBlack);
        EXPECT_GT(ink, 40) << "\"Project\" on the bar";
        // A sample at every seventh pixel meets anything 7 x 7 or larger well inside this area.
        // ASSERT ends this function at the first wrong pixel instead of reporting thousands, while
        // the calling test goes on.
        for (int y = 10; y < 480; y += 7)
            for (int x = 200; x < 640; x += 7) ASSERT_EQ(image.at(x, y), kBlack) << x << "," << y;
    }
    // A dimmed item keeps its ink on one colour of the checkerboard only.
    // left: where the menu's title starts on the bar.
    static bool dimmed(const RgbImage& image, int left, int item) {
        // Pixels are sorted by whether x + y is even or odd, the two colours of a checkerboard.
        // Full text puts ink on both, dimmed text on one. For item 0 the rows read are 11 to 18,
        // inside its span of 10 to 19.
        bool parity[2] = {false, false};
        for (int y = item_top(item) + 1; y < item_top(item) + 9; ++y)
            for (int x = left + 2; x < left + 140; ++x)
                if (!(image.at(x, y) == kBlack)) parity[(x + y) % 2] = true;
        // An item with no ink at all would pass for dimmed below, so it is reported here as a
        // failure.
        EXPECT_TRUE(parity[0] || parity[1]) << "item " << item << " shows no text";
        return !(parity[0] && parity[1]);
    }

    support::TempDir dir_;
};

TEST_F(Program, WithoutTheTitlePictureStartsAtOnceAndQQuits) {
    const support::RunResult result = run("wait 100\nshot @/empty.png\nkey q\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(kExitLine), std::string::npos) << result.err;
    expect_empty_screen(shot("empty.png"));
    for (const RgbImage& frame : frames()) EXPECT_FALSE(shows_title_picture(frame));
}

TEST_F(Program, ShowsTheTitlePictureBeforeTheMenuBar) {
    const support::RunResult result = run("wait 100\nshot @/empty.png\nkey q\n", true);
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<RgbImage> recorded = frames();
    size_t title_frames = 0;
    for (const RgbImage& frame : recorded) title_frames += shows_title_picture(frame);
    EXPECT_GE(title_frames, 1u);
    ASSERT_FALSE(recorded.empty());
    EXPECT_FALSE(shows_title_picture(recorded.back()));
    expect_empty_screen(shot("empty.png"));
}

TEST_F(Program, RightAfterStartOnlyCommandsWithoutAnImageAreEnabled) {
    // Each menu pulled down in turn, the pointer then taken clear of it and
    // released there.
    const support::RunResult result = run(
        "wait 100\nshot @/before.png\nkey s\nkey g\nkey I\nwait 100\nshot @/after.png\n"
        "move 20 0\npress left\nmove 600 400\nwait 10\nshot @/project.png\nrelease left\n"
        "move 80 0\npress left\nmove 600 400\nwait 10\nshot @/process.png\nrelease left\n"
        "move 140 0\npress left\nmove 600 400\nwait 10\nshot @/print.png\nrelease left\n"
        "move 100 100\nwait 10\nshot @/closed.png\nkey q\n");
    EXPECT_EQ(result.status, 0) << result.err;

    const RgbImage before = shot("before.png"), after = shot("after.png");
    EXPECT_EQ(before.pixels, after.pixels) << "the keys of disabled commands do nothing";

    const RgbImage project = shot("project.png");
    // One entry per item from the top, true for dimmed. The loop below counts to the same 13, so a
    // new menu item needs both changed.
    const bool project_dimmed[] = {false, false, true, true, true, true, true, true, false, false, true, false, false};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(dimmed(project, 0, i), project_dimmed[i]) << "Project item " << i + 1;
    const RgbImage process = shot("process.png");
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(dimmed(process, 61, i)) << "Process item " << i + 1;
    const RgbImage print = shot("print.png");
    const bool print_dimmed[] = {true, true, true, true, false, false};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dimmed(print, 122, i), print_dimmed[i]) << "Print item " << i + 1;

    expect_empty_screen(shot("closed.png"));
}

TEST_F(Program, AboutShowsItsPanelUntilAClick) {
    // Item 11, counted from 0, spans rows 120 to 129, so the release at row 127 falls inside it.
    const int about_y = item_top(11) + 7;
    // The pointer is brought back to (20, 100) before each shot that is compared whole, so that it
    // stands alike in all of them.
    const support::RunResult result = run(
        "wait 100\nmove 20 100\nwait 10\nshot @/before.png\n"
        "key a\nwait 100\nshot @/by_key.png\nclick 320 240\nmove 20 100\nwait 100\nshot @/after_key.png\n"
        "move 20 5\npress left\nmove 30 " + std::to_string(about_y) + "\nrelease left\nwait 100\n"
        "shot @/by_menu.png\nclick 320 240\nmove 20 100\nwait 100\nshot @/after_menu.png\nkey q\n");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find(kExitLine), std::string::npos);

    const RgbImage before = shot("before.png");
    for (const char* name : {"by_key.png", "by_menu.png"}) {
        const RgbImage panel = shot(name);
        int red = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 170; x < 470; ++x) red += panel.at(x, y) == kErrorRed;
        // The area read holds 80 x 300 = 24000 pixels and more than 16000 must be red, which
        // leaves room for the panel's text.
        EXPECT_GT(red, 80 * 300 * 2 / 3) << name << ": a panel on red in the middle";
        EXPECT_EQ(panel.at(320, 40), kBlack) << name;
        EXPECT_EQ(panel.at(320, 440), kBlack) << name;
    }
    EXPECT_EQ(shot("after_key.png").pixels, before.pixels);
    EXPECT_EQ(shot("after_menu.png").pixels, before.pixels);
}

// The colour the display shows for palette index i of the standard colours.
Rgb standard(int i) {
    const _palData& c = kStandardColors[i];
    return {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)};
}

TEST_F(Program, TheTouchUpPaletteChoosesAColourAndTheMagnifierEnlargesIt) {
    // The palette's swatches start at (52, 92), 12 pixels apart; the fourth is
    // colour 5. The magnifier's square is placed round (100, 97).
    const support::RunResult result = run(
        "wait 100\nkey p\nmove 500 400\nwait 10\nshot @/palette.png\n"
        "click 90 96\nmove 500 400\nwait 10\nshot @/chosen.png\n"
        "key m\nmove 100 97\npress left\nrelease left\nmove 500 400\nwait 10\nshot @/magnified.png\nkey q\n");
    EXPECT_EQ(result.status, 0) << "Quit with both windows open: " << result.err;
    EXPECT_NE(result.err.find(kExitLine), std::string::npos) << result.err;

    const RgbImage palette = shot("palette.png");
    // Each sample lies 6 pixels into its swatch, clear of the mark on the left edge. For i = 3
    // that is x = 94 and colour 5.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(palette.at(58 + 12 * i, 96), standard(2 + i)) << "swatch " << i;
    // A mark shows the swatch's index with its four low bits flipped: 2 gives 13 here, and 5 gives
    // 10 further down.
    EXPECT_EQ(palette.at(52, 96), standard(2 ^ 15)) << "the first colour marked";

    const RgbImage chosen = shot("chosen.png");
    EXPECT_EQ(chosen.at(52, 96), standard(2)) << "old mark gone";
    EXPECT_EQ(chosen.at(88, 96), standard(5 ^ 15)) << "new mark";
    EXPECT_EQ(chosen.at(93, 96), standard(5));

    // A 21 x 21 square from (90, 87), three times enlarged at the window's
    // stored place: content from (181, 51).
    const RgbImage magnified = shot("magnified.png");
    int marked = 0;
    for (int dy = 0; dy < 63; ++dy)
        for (int dx = 0; dx < 63; ++dx) {
            // Integer division maps three screen pixels to one source pixel: dx 0 to 2 read column
            // 90, dx 60 to 62 column 110. Both sides come from the same shot, so whatever the
            // square holds must appear enlarged.
            const Rgb source = magnified.at(90 + dx / 3, 87 + dy / 3);
            ASSERT_EQ(magnified.at(181 + dx, 51 + dy), source) << dx << "," << dy;
            marked += source == standard(5 ^ 15);
        }
    // Without this, a square of one plain colour would match even if its place or scale were
    // wrong.
    EXPECT_GT(marked, 0) << "the square holds the marked swatch";
}

}  // namespace
