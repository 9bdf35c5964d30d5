// The road of a picture through the whole program, as a user takes it with
// mouse and keyboard on the headless display: Load Ungridded Import through
// the file requester, the colour reduction (un-keep and re-keep a colour, map
// a dropped one by hand), the Gridding dialog, the Usage report, Save
// Gridded Source to a new name, and Load Gridded Source of that file with
// the grid it was saved with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/stripes_picture.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using namespace support::blocks;
using namespace support::stripes;
using namespace support::user;

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

// The colour reduction dialog on the 640 x 480 screen: its window at (10, 0)
// without a title, 242 x 172, holds the 20 x 20 grid of 9 x 5 cells centred
// in it and moved 12 right and 10 down, so the grid starts at (53, 46) and
// the Keep row five pixels above it.
int cell_x(int rank) { return 53 + 9 * rank + 4; }
int map_y(int kept) { return 46 + 5 * kept + 2; }
constexpr int kKeepY = 41;

class PictureRoad : public ::testing::Test {
protected:
    void SetUp() override { support::make_blocks_pcx(dir_); }

    support::RunResult run(const std::string& script, const std::string& display = "-e:7;") {
        support::RunOptions options;
        options.env = {{"METAPARM", display}};
        options.script = script;
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    std::string shot(const std::string& name) { return "shot " + dir_.file(name) + "\n"; }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }
    // The field shows exactly this number.
    static void expect_field(const RgbImage& shot, _rect field, const std::string& number) {
        EXPECT_TRUE(support::shows_text(shot, kWhite, field, number)) << number;
        EXPECT_FALSE(support::shows_text(shot, kWhite, field, number + "0")) << number << " and more";
    }

    // Six kept colours in rank order A, B, F, E, C, D over 8 stitches.
    static void expect_four_by_two_usage(const RgbImage& usage, const char* const (&lines)[6]) {
        const support::blocks::Colour kept[] = {A, B, F, E, C, D};
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            const int16_t top = static_cast<int16_t>(27 + 14 * k);
            EXPECT_TRUE(support::shows_text(usage, kWhite, {520, top, 639, int16_t(top + 14)}, lines[k]));
            EXPECT_EQ(usage.at(515, 34 + 14 * k), rgb(kept[k])) << "swatch";
        }
        EXPECT_TRUE(support::shows_text(usage, kWhite, {500, 100, 639, 140}, "Close this window"));
    }

    support::TempDir dir_;
};

TEST_F(PictureRoad, FromAPictureToAGriddedSourceAndBack) {
    const std::string script =
        "wait 100\nkey L\n" + choose_file("blocks.pcx") + shot("reduction.png") +
        // Rank 2 (F) un-kept, then kept again; G, rank 6, dropped and mapped
        // to A by the analysis, is mapped to B by hand.
        click(cell_x(2), kKeepY) + shot("unkept.png") + click(cell_x(2), kKeepY) +
        click(cell_x(6), map_y(1)) + shot("mapped.png") + "key enter\nwait 100\n" +
        // 4 x 2 stitches; the sizes follow as 40 / 4 and 20 / 2.
        set_stitches("4", "2") + shot("gridding.png") +
        "key enter\nwait 100\n" + shot("usage.png") +
        // The Usage window's close box: the window is 138 wide at the right edge.
        click(506, 17) + "wait 30\nkey S\n" + choose_file("grid.pcx") + "key l\n" + choose_file("grid.pcx") +
        shot("deduced.png") + "key enter\nwait 50\nkey q\n";
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("End of Tessivar Stitch Editor"), std::string::npos);

    // The Keep cell empties and fills again; the hand mapping moves G's mark
    // from A's row to B's.
    const RgbImage before = image("reduction.png"), unkept = image("unkept.png"), mapped = image("mapped.png");
    const Rgb mark = before.at(cell_x(0), map_y(0)), keep_mark = before.at(cell_x(2), kKeepY);
    EXPECT_EQ(before.at(cell_x(6), map_y(0)), mark) << "G maps to A at first";
    EXPECT_NE(unkept.at(cell_x(2), kKeepY), keep_mark);
    EXPECT_EQ(mapped.at(cell_x(2), kKeepY), keep_mark);
    EXPECT_EQ(mapped.at(cell_x(6), map_y(1)), mark);
    EXPECT_NE(mapped.at(cell_x(6), map_y(0)), mark);

    const RgbImage gridding = image("gridding.png");
    expect_field(gridding, kStitchesX, "4");
    expect_field(gridding, kStitchesY, "2");
    expect_field(gridding, kSizeX, "10");
    expect_field(gridding, kSizeY, "10");

    // A and B two stitches each ((200 + 5) / 8 = 25 percent), the rest one
    // ((100 + 5) / 8 = 13).
    expect_four_by_two_usage(image("usage.png"), {" 25%     2", " 25%     2", " 13%     1", " 13%     1",
                                                  " 13%     1", " 13%     1"});

    // The saved file: one block per stitch in its kept colour, G's as B.
    const RgbImage saved = support::DecodeWithNetpbm("pcxtoppm", dir_.file("grid.pcx"));
    ASSERT_EQ(saved.width, 40);
    ASSERT_EQ(saved.height, 20);
    const support::blocks::Colour expected[2][4] = {{A, A, B, C}, {D, E, F, B}};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(saved.at(x, y), rgb(expected[y / 10][x / 10])) << x << "," << y;

    // Loaded back as a gridded source: the 4 x 2 stitches of 10 pixels it
    // was saved with.
    const RgbImage deduced = image("deduced.png");
    expect_field(deduced, kStitchesX, "4");
    expect_field(deduced, kStitchesY, "2");
    expect_field(deduced, kSizeX, "10");
    expect_field(deduced, kSizeY, "10");
}

// A gridded source another program wrote (netpbm's copy of ours, its
// palette in netpbm's order) shows its stitches in their colours, with the
// grid deduced; a photo dropped as a gridded source is refused with why.
TEST_F(PictureRoad, ASourceAnotherProgramWroteShowsItsColoursAndAPhotoIsRefused) {
    ASSERT_TRUE(support::make_blocks_source(dir_));
    ASSERT_EQ(std::system(("cd " + dir_.path().string() +
                           " && pcxtoppm source.pcx | pnmtopng >copy.png && convert -size 60x40 plasma:fractal photo.jpg")
                              .c_str()),
              0);
    const std::string script = "wait 100\ndrop shift copy.png\nwait 100\n" + shot("gridding.png") +
                               "key enter\nwait 100\n" + shot("source.png") + "drop shift photo.jpg\nwait 100\n" +
                               shot("refused.png") + "click 300 400\nwait 100\n" + quit_discarding();
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage gridding = image("gridding.png");
    expect_field(gridding, kStitchesX, "4");
    expect_field(gridding, kStitchesY, "2");
    // The source window's picture starts at (21, 23): each stitch's middle.
    const RgbImage source = image("source.png");
    const support::blocks::Colour expected[2][4] = {{A, A, B, C}, {D, E, F, A}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(source.at(26 + 10 * x, 28 + 10 * y), rgb(expected[y][x])) << x << "," << y;
    EXPECT_TRUE(support::shows_text(image("refused.png"), kWhite, {0, 0, 639, 479},
                                    "photo.jpg has more colours than a chart keeps (12):"));
}

// What a user types takes effect at once: a path typed over the proposed
// one lists that directory, a double click opens the picture, and one click
// on OK right after typing the stitch counts makes the grid of those counts.
TEST_F(PictureRoad, TypedValuesTakeEffectAtOnce) {
    std::filesystem::create_directory(dir_.path() / "photos");
    support::make_blocks_pcx(dir_, "photos/blocks.pcx");
    const std::string first_line = "click 250 219\n";
    const std::string script =
        "wait 100\nkey L\nwait 50\nkey p\nwait 5\ntype " + (dir_.path() / "photos").string() +
        "\nkey enter\nwait 50\n" + first_line + first_line + "wait 100\nkey enter\nwait 100\n" +
        "click 290 227\nwait 5\ntype 4\nclick 258 251\nwait 5\ntype 2\nclick 266 267\nwait 100\n" +
        shot("usage.png") + click(506, 17) + "wait 30\n" + quit_discarding();
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;
    // G left to the analysis goes with A: three stitches ((300 + 5) / 8 = 38
    // percent), the others one each.
    expect_four_by_two_usage(image("usage.png"), {" 38%     3", " 13%     1", " 13%     1", " 13%     1",
                                                  " 13%     1", " 13%     1"});
}

// On the 256-colour display all twenty colours can be kept: the user keeps
// the fourteen the analysis left out, PREVIEW shows the reduced picture, and
// the gridded source saved has every stripe in its own colour, the near ones
// in the colour next to them.
TEST_F(PictureRoad, TwentyKeptColoursOnTheTwoHundredFiftySixColourDisplay) {
    support::make_stripes_pcx(dir_);

    std::string keep_the_rest;
    for (int rank = 6; rank < 20; ++rank) keep_the_rest += click(cell_x(rank), kKeepY);
    // The Usage window of twenty colours is 2 x 14 characters of 8 wide, at
    // the right edge of the 320-pixel screen; its close box near its left.
    const std::string script = "wait 100\nkey L\n" + choose_file("stripes.pcx") + keep_the_rest +
                               shot("reduction.png") +
                               // PREVIEW held (the button's middle, in the 8 x 8 font of this display).
                               "move 61 166\npress left\nwait 50\n" + shot("preview.png") + "release left\nwait 20\n" +
                               "key enter\nwait 100\nkey enter\nwait 100\n" +
                               shot("usage.png") + click(319 - 224 + 5, 17) + "wait 30\nkey S\n" +
                               choose_file("grid.pcx") + "key q\n";
    const support::RunResult result = run(script, "-e:8;");
    ASSERT_EQ(result.status, 0) << result.err;

    const RgbImage reduction = image("reduction.png");
    const Rgb keep_mark = reduction.at(cell_x(0), kKeepY);
    for (int rank = 0; rank < 20; ++rank) EXPECT_EQ(reduction.at(cell_x(rank), kKeepY), keep_mark) << "rank " << rank;

    // PREVIEW shows the picture (its window's box at (1, 23)) as it will be
    // reduced, the four colours past the dialog's twenty ranks too.
    const RgbImage preview = image("preview.png");
    for (int y = 0; y < kStripesHeight; ++y)
        for (int x = 0; x < kStripesWidth; ++x)
            ASSERT_EQ(preview.at(1 + x, 23 + y), stripe_colour(stripe_at(x) % 20)) << x << "," << y;

    // Every kept colour has its swatch in the report.
    const RgbImage usage = image("usage.png");
    const auto key = [](Rgb c) { return c.r << 16 | c.g << 8 | c.b; };
    std::set<int> shown;
    for (int y = 0; y < usage.height; ++y)
        for (int x = 0; x < usage.width; ++x) shown.insert(key(usage.at(x, y)));
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(shown.count(key(stripe_colour(i)))) << "swatch of stripe " << i;

    // netpbm and ImageMagick read the saved source with the same pixels:
    // every stripe in its own colour, none grey or white.
    const RgbImage saved = support::DecodeWithNetpbm("pcxtoppm", dir_.file("grid.pcx"));
    ASSERT_EQ(saved.width, kStripesWidth);
    ASSERT_EQ(saved.height, kStripesHeight);
    for (int y = 0; y < kStripesHeight; ++y)
        for (int x = 0; x < kStripesWidth; ++x)
            ASSERT_EQ(saved.at(x, y), stripe_colour(stripe_at(x) % 20)) << x << "," << y;
    ASSERT_EQ(std::system(("convert " + dir_.file("grid.pcx") + " -depth 8 rgb:" + dir_.file("grid.rgb")).c_str()), 0);
    std::FILE* rgb_file = std::fopen(dir_.file("grid.rgb").c_str(), "rb");
    ASSERT_NE(rgb_file, nullptr);
    std::vector<uint8_t> im(saved.pixels.size() + 1);
    im.resize(std::fread(im.data(), 1, im.size(), rgb_file));
    std::fclose(rgb_file);
    EXPECT_TRUE(im == saved.pixels) << "ImageMagick";
}

}  // namespace
