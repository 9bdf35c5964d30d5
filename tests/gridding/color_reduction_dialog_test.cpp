// The "Import Color Reduction" dialog driven as a user drives it: scripted
// clicks and keys on the headless display, the screen looked at in shots.
#include "gridding/color_reduction_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gridding/color_analysis.h"
#include "gridding/color_difference.h"
#include "model/full_colors.h"
#include "model/shared_state.h"
#include "support/failing_allocator.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"

namespace {

using support::script;

bool operator==(const _palData& a, const _palData& b) {
    return a.palRed == b.palRed && a.palGreen == b.palGreen && a.palBlue == b.palBlue;
}

support::Rgb rgb(const _palData& c) {
    return {static_cast<uint8_t>(c.palRed >> 8), static_cast<uint8_t>(c.palGreen >> 8),
            static_cast<uint8_t>(c.palBlue >> 8)};
}

std::string at(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The dialog's box is (11, 1) to (252, 172); the mapping grid of 20 x 20
// cells of 9 x 5 is centred in it and moved 12 right and 10 down, the Keep
// row lies 2 pixels above it and the Find row 2 pixels below.
constexpr int kGridLeft = 53, kGridTop = 46;
constexpr int kKeepTop = 39, kFindTop = 148;
constexpr int kButtonBaseline = 170;
int cell_x(int column) { return kGridLeft + 9 * column + 4; }
int grid_y(int row) { return kGridTop + 5 * row + 2; }
std::string click_map(int column, int row) { return at("click", cell_x(column), grid_y(row)); }
std::string click_keep(int column) { return at("click", cell_x(column), kKeepTop + 2); }
std::string press_find(int column) { return at("move", cell_x(column), kFindTop + 2) + "press left\n"; }
// Buttons: "PREVIEW" at x 33, "CANCEL" ending a cell right of the grid,
// " OK " two cells left of CANCEL.
int cancel_x() { return kGridLeft + 180 + cX - 6 * cX; }
std::string click_button(int x, int chars) { return at("click", x + chars * cX / 2, kButtonBaseline - cY / 2); }
std::string click_ok() { return click_button(cancel_x() - 1 - 6 * cX, 4); }
std::string click_cancel() { return click_button(cancel_x(), 6); }
std::string press_preview() { return at("move", 33 + 7 * cX / 2, kButtonBaseline - cY / 2) + "press left\n"; }

// The picture: 120 x 50 pixels in vertical stripes on the standard colours.
// By pixels: red 2000, green 1500, light blue 1000, blue 600, light red
// 400, light magenta 200, and 100 each of cyan, brown and light green.
constexpr int kRed = 4, kGreen = 2, kLightBlue = 9, kBlue = 1, kLightRed = 12, kLightMagenta = 13;
constexpr int kCyan = 3, kBrown = 6, kLightGreen = 10;
const std::vector<std::pair<int, int>> kStripes = {
    {kRed, 40}, {kGreen, 30}, {kLightBlue, 20}, {kBlue, 12}, {kLightRed, 8},
    {kLightMagenta, 4}, {kCyan, 2}, {kBrown, 2}, {kLightGreen, 2}};
constexpr int kPictureHeight = 50;
// Picture pixel (x, y) shows at (kPictureLeft + x, kPictureTop + y): the
// import window's box.
constexpr int kPictureLeft = 1, kPictureTop = 23;

class ColorDialog : public support::ScreenSession {
protected:
    support::TempDir dir;

    void SetUp() override {
        ScreenSession::SetUp();
        std::fill(std::begin(load_palette), std::end(load_palette), _palData{});
        std::copy(std::begin(default_palette), std::end(default_palette), load_palette);
        std::fill(std::begin(output_palette), std::end(output_palette), _palData{});
        std::fill(std::begin(preview_palette), std::end(preview_palette), _palData{});
        Window& w = windowarray[kImportWindow];
        w.bitmap_width = w.width = 120;
        w.bitmap_height = w.height = kPictureHeight;
        ASSERT_EQ(open_window(&w), 0);
        int x = 0;
        for (const auto& [index, columns] : kStripes)
            for (int c = 0; c < columns; ++c, ++x)
                for (int y = 0; y < kPictureHeight; ++y)
                    w.port->portBMap->rowTable[0][y][x] = static_cast<uint8_t>(index);
        w.refresh(&w);
        SetPort(theport);
        colormap.count = 6;
        import_full_colors = {};
        import_best_colors = 0;
        guess_impconfig();
    }

    // Script lines for the dialog to find, ended by Enter.
    uint8_t run(const std::string& lines) {
        script(lines + "key Enter\n");
        return set_impconfig();
    }
    // A shot line; the picture is read once the dialog is over.
    std::string shot(const std::string& name) const { return "move 600 400\nshot " + dir.file(name) + "\n"; }
    support::RgbImage read(const std::string& name) const {
        return support::read_png(dir.file(name));
    }
    static support::Rgb colour(int index) { return rgb(load_palette[index]); }
};

TEST_F(ColorDialog, ShowsBarsKeptColoursMarksAndSwatches) {
    ASSERT_EQ((std::vector<int>(colormap.sorted, colormap.sorted + 9)),
              (std::vector<int>{kRed, kGreen, kLightBlue, kBlue, kLightRed, kLightMagenta, kCyan, kBrown,
                                kLightGreen}));
    EXPECT_EQ(run(shot("dialog.png")), 0);
    const support::RgbImage s = read("dialog.png");
    const support::Rgb light = colour(15), dark = colour(0), grey = colour(7);

    // Bars above the Keep row, bottom line at y 37: the most frequent 25 + 3
    // pixels high, one with a twentieth of its pixels (brown, rank 7) 1 + 3.
    const int red_bar = kGridLeft + 1, brown_bar = kGridLeft + 9 * 7 + 1;
    EXPECT_EQ(s.at(red_bar + 3, 9), light);
    EXPECT_EQ(s.at(red_bar + 3, 10), grey);
    EXPECT_EQ(s.at(red_bar + 3, 11), colour(kRed));
    EXPECT_EQ(s.at(red_bar + 3, 36), colour(kRed));
    EXPECT_EQ(s.at(red_bar, 20), grey);
    EXPECT_EQ(s.at(red_bar + 7, 20), grey);
    EXPECT_EQ(s.at(red_bar + 3, 37), grey);
    EXPECT_EQ(s.at(brown_bar + 3, 33), light);
    EXPECT_EQ(s.at(brown_bar + 3, 34), grey);
    EXPECT_EQ(s.at(brown_bar + 3, 35), colour(kBrown));
    EXPECT_EQ(s.at(brown_bar + 3, 37), grey);
    // Ranks without pixels: a bar of the frame alone.
    EXPECT_EQ(s.at(kGridLeft + 9 * 12 + 4, 35), grey);
    EXPECT_EQ(s.at(kGridLeft + 9 * 12 + 4, 34), light);

    for (int rank = 0; rank < 20; ++rank) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        EXPECT_EQ(s.at(cell_x(rank), kKeepTop + 2), rank < 6 ? dark : light) << "Keep mark";
        EXPECT_EQ(s.at(kGridLeft + 9 * rank, kKeepTop + 2), dark) << "Keep row line";
        for (int row = 0; row < 20; ++row)
            EXPECT_EQ(s.at(cell_x(rank), grid_y(row)), row == colormap.map[rank] ? dark : light) << "row " << row;
        EXPECT_EQ(s.at(cell_x(rank), kFindTop + 2), light) << "Find row";
        EXPECT_EQ(s.at(kGridLeft + 9 * rank, kFindTop + 2), dark) << "Find row line";
    }
    // The six kept colours beside their rows, framed; no swatch below.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.at(kGridLeft - 5, grid_y(k)), colour(colormap.sorted[k])) << "swatch " << k;
        EXPECT_EQ(s.at(kGridLeft - 7, grid_y(k)), grey) << "swatch " << k;
    }
    EXPECT_EQ(s.at(kGridLeft - 5, grid_y(6)), light);
    // The title across the top: dark letters on the light ground.
    int dark_pixels = 0;
    for (int y = 1; y <= cY + 1; ++y)
        for (int x = 60; x < 200; ++x) dark_pixels += s.at(x, y) == dark;
    EXPECT_GT(dark_pixels, 50);
}

TEST_F(ColorDialog, MappingByHandMovesTheMarkAndThePreviewOnly) {
    const int cyan_rank = colormap.rank[kCyan];
    const int before = colormap.map[cyan_rank];
    ASSERT_EQ(cyan_rank, 6);
    ASSERT_NE(before, 0);
    const ColorMap start = colormap;
    const std::vector<_palData> output_before(std::begin(output_palette), std::end(output_palette));

    EXPECT_EQ(run(click_map(cyan_rank, 0) +
                  click_map(1, 3) +                                 // green is kept: stays on its row
                  click_map(cyan_rank, 6) +                         // there is no kept colour 6
                  at("click", cell_x(cyan_rank), kGridTop + 100) +  // the bottom line
                  shot("mapped.png")),
              0);
    EXPECT_EQ(colormap.map[1], 1);
    EXPECT_EQ(colormap.map[cyan_rank], 0);
    EXPECT_TRUE(preview_palette[kCyan] == load_palette[kRed]);
    for (int r = 0; r < kRanks; ++r) {
        if (r == cyan_rank) continue;
        EXPECT_EQ(colormap.map[r], start.map[r]) << "rank " << r;
    }
    EXPECT_TRUE(std::equal(output_before.begin(), output_before.end(), output_palette,
                           [](const _palData& a, const _palData& b) { return a == b; }));

    const support::RgbImage s = read("mapped.png");
    EXPECT_EQ(s.at(cell_x(cyan_rank), grid_y(0)), colour(0));
    EXPECT_EQ(s.at(cell_x(cyan_rank), grid_y(before)), colour(15));
    EXPECT_EQ(s.at(cell_x(1), grid_y(1)), colour(0));
    EXPECT_EQ(s.at(cell_x(1), grid_y(3)), colour(15));
}

TEST_F(ColorDialog, KeepTogglesAndMapsAgain) {
    // Light red (rank 4) dropped goes to red; light magenta moves up to kept
    // colour 4; brown (rank 7) kept becomes kept colour 5, and light red,
    // nearer to brown than to red, goes there.
    EXPECT_EQ(run(click_keep(4) + shot("dropped.png") + click_keep(7) + at("click", kGridLeft + 180, kKeepTop + 2) + shot("kept.png")), 0);
    EXPECT_EQ(colormap.count, 6);
    EXPECT_EQ((std::vector<int>(colormap.kept, colormap.kept + 6)), (std::vector<int>{0, 1, 2, 3, 5, 7}));
    EXPECT_EQ(colormap.keep[4], 0);
    EXPECT_EQ(colormap.keep[7], 1);
    EXPECT_EQ(colormap.map[4], 5);
    EXPECT_EQ(colormap.map[5], 4);
    EXPECT_EQ(colormap.map[7], 5);
    EXPECT_TRUE(output_palette[2 + 4] == load_palette[kLightMagenta]);
    EXPECT_TRUE(output_palette[2 + 5] == load_palette[kBrown]);
    EXPECT_TRUE(preview_palette[kLightRed] == load_palette[kBrown]);
    EXPECT_TRUE(preview_palette[kBrown] == load_palette[kBrown]);

    const support::Rgb light = colour(15), dark = colour(0), grey = colour(7);
    const support::RgbImage dropped = read("dropped.png");
    EXPECT_EQ(dropped.at(cell_x(4), kKeepTop + 2), light);
    EXPECT_EQ(dropped.at(cell_x(4), grid_y(0)), dark);
    EXPECT_EQ(dropped.at(cell_x(4), grid_y(4)), light);
    EXPECT_EQ(dropped.at(cell_x(5), grid_y(4)), dark);
    EXPECT_EQ(dropped.at(cell_x(5), grid_y(5)), light);
    EXPECT_EQ(dropped.at(kGridLeft - 5, grid_y(4)), colour(kLightMagenta));
    EXPECT_EQ(dropped.at(kGridLeft - 5, grid_y(5)), light) << "the place of the sixth swatch erased";
    EXPECT_EQ(dropped.at(kGridLeft - 5, kGridTop + 5 * 5), grey) << "the last swatch keeps its bottom line";

    const support::RgbImage kept = read("kept.png");
    EXPECT_EQ(kept.at(cell_x(7), kKeepTop + 2), dark);
    EXPECT_EQ(kept.at(cell_x(7), grid_y(5)), dark);
    EXPECT_EQ(kept.at(kGridLeft - 5, grid_y(5)), colour(kBrown));
    EXPECT_EQ(kept.at(cell_x(4), grid_y(0)), light);
    EXPECT_EQ(kept.at(cell_x(4), grid_y(5)), dark);
}

TEST_F(ColorDialog, NoMoreThanTwelveKeptColoursOnSixteenColours) {
    // Twelve kept, one of them past the dialog's twenty ranks: a 16-colour
    // display has no index for a 13th beside the chart's grey and white.
    for (int r = 0; r < 20; ++r) colormap.keep[r] = r < 11;
    colormap.keep[30] = 1;
    new_keepcolors(nullptr, 1);
    ASSERT_EQ(colormap.count, 12);

    EXPECT_EQ(run(click_keep(12) + shot("full.png") + click_keep(3) + click_keep(12)), 0);
    EXPECT_EQ(read("full.png").at(cell_x(12), kKeepTop + 2), colour(15)) << "not kept while twelve are";
    EXPECT_EQ(colormap.count, 12);
    EXPECT_EQ(colormap.keep[3], 0);
    EXPECT_EQ(colormap.keep[12], 1);
    EXPECT_EQ(colormap.kept[10], 12);
    EXPECT_EQ(colormap.kept[11], 30);
}

TEST_F(ColorDialog, AnswersOfTheButtonsAndKeys) {
    struct Case {
        std::string lines;
        uint8_t answer;
    };
    const Case cases[] = {
        {click_ok(), 0},
        {click_cancel(), 1},
        {"key c\n", 1},
        {"key Enter\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        script(c.lines);
        EXPECT_EQ(set_impconfig(), c.answer);
    }
}

// BEST (its key b) chooses as many colours as are kept for the picture: the
// picture is shown in them, each pixel in the one nearest (CIEDE2000) its own
// colour, and they are the kept colours the grid, Keep and Find work on.
TEST_F(ColorDialog, BestChoosesTheKeptColoursAndShowsThePictureInThem) {
    std::vector<Lab> before;  // by picture column, its colour
    for (const auto& [index, columns] : kStripes)
        for (int c = 0; c < columns; ++c) {
            const support::Rgb o = colour(index);
            before.push_back(srgb_to_lab(o.r, o.g, o.b));
        }
    EXPECT_EQ(run("key b\n" + shot("best.png")), 0);
    EXPECT_EQ(import_best_colors, 6);
    EXPECT_EQ(colormap.count, 6);
    std::vector<Lab> chosen;
    for (int i = 0; i < 6; ++i) {
        const support::Rgb c = colour(i);
        chosen.push_back(srgb_to_lab(c.r, c.g, c.b));
    }
    const support::RgbImage s = read("best.png");
    const _bitmap* picture = windowarray[kImportWindow].port->portBMap;
    for (int x = 0; x < 120; ++x) {
        const uint8_t index = picture->rowTable[0][0][x];
        ASSERT_LT(index, 6) << x;
        for (const Lab& other : chosen)
            EXPECT_LE(ciede2000(before[x], chosen[index]), ciede2000(before[x], other) + 1e-9) << x;
    }
    // The dialog drawn again in the common colours of the new palette.
    for (int rank = 0; rank < 20; ++rank) {
        EXPECT_EQ(s.at(cell_x(rank), kKeepTop + 2), colour(rank < 6 ? darkColor : lightColor)) << "Keep " << rank;
        if (rank < 6) {
            EXPECT_EQ(s.at(kGridLeft - 5, grid_y(rank)), colour(colormap.sorted[rank])) << "swatch";
        }
    }
}

TEST_F(ColorDialog, CancelKeepsTheChoiceButRestoresTheOutputPalette) {
    const std::vector<_palData> output_before(std::begin(output_palette), std::end(output_palette));
    script(click_keep(2) + click_keep(9) + click_cancel());
    EXPECT_EQ(set_impconfig(), 1);
    EXPECT_EQ(colormap.keep[2], 0);
    EXPECT_EQ(colormap.keep[9], 1);
    EXPECT_EQ(colormap.count, 6);
    EXPECT_TRUE(std::equal(output_before.begin(), output_before.end(), output_palette,
                           [](const _palData& a, const _palData& b) { return a == b; }));
    // Shown again, the dialog starts from that choice.
    EXPECT_EQ(run(shot("again.png")), 0);
    EXPECT_EQ(read("again.png").at(cell_x(2), kKeepTop + 2), colour(15));
    EXPECT_EQ(read("again.png").at(cell_x(9), kKeepTop + 2), colour(0));
}

TEST_F(ColorDialog, PreviewShowsThePictureReducedWhileHeld) {
    // Blue (rank 3) dropped becomes the nearest kept colour, light blue.
    const int x = kPictureLeft + 95, y = kPictureTop + 10;  // a blue stripe
    EXPECT_EQ(run(click_keep(3) + press_preview() + "shot " + dir.file("held.png") + "\nrelease left\n" +
                  shot("after.png")),
              0);
    ASSERT_EQ(colormap.map[3], 2);

    const support::RgbImage held = read("held.png");
    EXPECT_EQ(held.at(x, y), colour(kLightBlue)) << "blue shown as light blue";
    EXPECT_EQ(held.at(kPictureLeft + 5, y), colour(kRed));
    const support::RgbImage after = read("after.png");
    EXPECT_EQ(after.at(kGridLeft + 4, 20), colour(kRed)) << "the dialog is back";
    _palData shown[16];
    read_palette(shown, 0, 15);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(shown[i] == load_palette[i]) << i;
}

TEST_F(ColorDialog, FindBlinksTheColourInThePictureWhileHeld) {
    const int x = kPictureLeft + 35, y = kPictureTop + 30;  // red, under the dialog
    std::string lines = press_find(0);
    for (int i = 0; i < 6; ++i) lines += "shot " + dir.file("held" + std::to_string(i) + ".png") + "\nwait 1\n";
    EXPECT_EQ(run(lines + "release left\n" + shot("after.png")), 0);

    int white = 0, red = 0;
    for (int i = 0; i < 6; ++i) {
        const support::RgbImage s = read("held" + std::to_string(i) + ".png");
        white += s.at(x, y) == colour(15);
        red += s.at(x, y) == colour(kRed);
        EXPECT_EQ(s.at(kPictureLeft + 50, y), colour(kGreen)) << "other colours stay";
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(red, 0);
    EXPECT_EQ(white + red, 6);
    const support::RgbImage after = read("after.png");
    EXPECT_EQ(after.at(kGridLeft + 4, 20), colour(kRed)) << "the dialog is back in front";
    _palData shown;
    read_palette(&shown, kRed, kRed);
    EXPECT_TRUE(shown == load_palette[kRed]);
}

TEST_F(ColorDialog, WithoutMemoryForItsImageTheDialogSaysSoAndAnswersCancel) {
    const ColorMap start = colormap;
    const std::vector<_palData> output_before(std::begin(output_palette), std::end(output_palette));
    script("wait 5\nshot " + dir.file("refused.png") + "\n" + at("click", 5, 5));
    {
        FailingAllocator memory(-1, 242);  // a row of the dialog's image
        EXPECT_EQ(set_impconfig(), 1);
        EXPECT_EQ(memory.live(), 0u);
    }
    EXPECT_EQ(read("refused.png").at(320, 240), colour(kRed)) << "the error panel";
    EXPECT_EQ(std::memcmp(&start, &colormap, sizeof colormap), 0);
    EXPECT_TRUE(std::equal(output_before.begin(), output_before.end(), output_palette,
                           [](const _palData& a, const _palData& b) { return a == b; }));
}

}  // namespace
