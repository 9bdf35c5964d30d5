#include "gridding/gridded_source.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "imagefiles/image_loading.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "support/screen_session.h"
#include "support/shown_messages.h"
#include "support/temp_dir.h"

namespace {

bool same(const _palData& a, const _palData& b) {
    return a.palRed == b.palRed && a.palGreen == b.palGreen && a.palBlue == b.palBlue;
}

class GriddedSource : public support::ScreenSession {
protected:
    // The gridded source window holds a w x h picture drawn by paint(x, y),
    // as the loader leaves it.
    static void load_source(int w, int h, const std::function<int(int, int)>& paint) {
        Window& source = windowarray[kSourceWindow];
        source.width = source.bitmap_width = static_cast<int16_t>(w);
        source.height = source.bitmap_height = static_cast<int16_t>(h);
        ASSERT_EQ(open_window(&source), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) source.port->portBMap->rowTable[0][y][x] = static_cast<uint8_t>(paint(x, y));
        SetPort(theport);
    }
};

TEST_F(GriddedSource, GridLinesStitchSizeAndStitchesAreDeducedFromThePixels) {
    struct Case {
        const char* name;
        int width, height;
        std::function<int(int, int)> paint;
        int grid_lines, size_x, size_y, stitches_x, stitches_y;
    };
    const Case cases[] = {
        {"black grid lines every 8 pixels", 81, 41, [](int x, int y) { return x % 8 == 0 || y % 8 == 0 ? 0 : 5; },
         1, 8, 8, 10, 5},
        // Without grid lines, the largest blocks of one colour that tile the
        // picture, every stitch counted.
        {"runs of 10 in alternating colours", 100, 30, [](int x, int y) { return 3 + (x / 10 + y / 10) % 2; }, 0, 10,
         10, 10, 3},
        {"a top row of one colour over stitches of 3", 30, 12,
         [](int x, int y) { return y < 3 ? 5 : 3 + ((x / 3) * 7 + y / 3) % 4; }, 0, 3, 3, 10, 4},
        {"one colour across", 100, 30, [](int x, int y) { return 3 + (y / 6) % 2 + 0 * x; }, 0, 100, 6, 1, 5},
        {"stitches of one pixel", 7, 5, [](int x, int y) { return 2 + (x * 3 + y) % 5; }, 0, 1, 1, 7, 5},
        // Blocks that do not tile it, as one drawn by hand: the shortest run
        // along the edge, and the count as if a grid line closed it.
        {"blocks of 10 and a column more", 101, 30, [](int x, int y) { return 3 + (x / 10 + y / 10) % 2; }, 0, 10,
         10, 10, 3},
        // Colour 0 in the corner reads as a grid: row 1 is black right away.
        {"a first stitch of colour 0", 60, 30, [](int x, int y) { return (x / 10 + y / 10) % 3; }, 1, 1, 1, 59, 29},
        {"no grid line within reach", 40, 20, [](int x, int y) { return x == 0 || y == 0 ? 0 : 7; }, 1, 22, 12, 1, 1},
        {"one pixel wide", 1, 20, [](int, int y) { return 3 + (y / 5) % 2; }, 0, 1, 5, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reduced = Dimensions{7, 7, 7, 7, 7, 7, 7, 7, 7};
        load_source(c.width, c.height, c.paint);
        guess_inconfig();
        EXPECT_EQ(reduced.grid_lines, c.grid_lines);
        EXPECT_EQ(reduced.stitch_size_x, c.size_x);
        EXPECT_EQ(reduced.stitch_size_y, c.size_y);
        EXPECT_EQ(reduced.stitches_x, c.stitches_x);
        EXPECT_EQ(reduced.stitches_y, c.stitches_y);
        EXPECT_EQ(reduced.width, c.width);
        EXPECT_EQ(reduced.height, c.height);
        EXPECT_EQ(reduced.origin_x, 0);
        EXPECT_EQ(reduced.origin_y, 0);
    }
}

// A grid the file carries is taken when its stitches cover the picture
// exactly; another (the picture cropped since, a damaged record) is no
// reason to trust it, and the pixels decide.
TEST_F(GriddedSource, ACarriedGridIsTakenWhenItFitsThePicture) {
    const auto blocks = [](int x, int y) { return 3 + (x / 10 + y / 10) % 2; };
    const struct {
        const char* name;
        GridRecord carried;
        int size_x, stitches_x, stitches_y;
        uint8_t grid_lines;
    } cases[] = {
        {"fits", {8, 3, 5, 10, false}, 5, 8, 3, 0},
        {"fits with a closing line", {3, 1, 13, 29, true}, 13, 3, 1, 1},
        {"one column too wide", {9, 3, 5, 10, false}, 10, 4, 3, 0},
        {"no stitches", {0, 3, 5, 10, false}, 10, 4, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load_source(40, 30, blocks);
        guess_inconfig(c.carried);
        EXPECT_EQ(reduced.stitch_size_x, c.size_x);
        EXPECT_EQ(reduced.stitches_x, c.stitches_x);
        EXPECT_EQ(reduced.stitches_y, c.stitches_y);
        EXPECT_EQ(reduced.grid_lines, c.grid_lines);
    }
}

TEST_F(GriddedSource, PixelValuesStandForKeptColoursAndTheFixedColoursAreShown) {
    colormap.count = 6;
    colormap.rank[24] = 3;
    colormap.map[24] = 4;
    for (_palData& entry : output_palette) entry = {0x1234, 0x5678, 0x9ABC};
    load_source(9, 9, [](int x, int y) { return x % 4 == 0 || y % 4 == 0 ? 0 : 6; });
    guess_inconfig();

    // Values 2 to 13 are kept colours 0 to 11, 16 to 23 kept colours 12 to
    // 19; the fixed entries stand for none.
    for (int v = 0; v < kChartColors; ++v) {
        EXPECT_EQ(colormap.rank[v], v);
        const int want = v < 2 || v == 14 || v == 15 ? -1 : v < 14 ? v - 2 : v - 4;
        EXPECT_EQ(colormap.map[v], want) << v;
    }
    EXPECT_EQ(colormap.rank[24], 3) << "only the chart's indices";
    EXPECT_EQ(colormap.map[24], 4);
    EXPECT_EQ(colormap.count, 6) << "the number of colours stays";

    const int fixed[][2] = {{0, 0}, {1, 7}, {14, 8}, {15, 15}};
    for (const auto& [entry, standard] : fixed) EXPECT_TRUE(same(output_palette[entry], default_palette[standard])) << entry;
    _palData shown[16];
    read_palette(shown, 0, 15);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(same(shown[i], output_palette[i])) << i;
    EXPECT_EQ(output_palette[2].palRed, 0x1234) << "the loaded colours stay";
}

// A source file taken as the chart's: the colours its stitches use are the
// kept colours, all shown, whatever an earlier import kept; one that cannot
// be a source is refused and its window closed.
TEST_F(GriddedSource, ALoadedFileBringsItsOwnKeptColours) {
    support::TempDir dir;
    const std::string eight = dir.file("eight.png"), fourteen = dir.file("fourteen.png");
    ASSERT_EQ(std::system(("convert -size 8x1 gradient:red-blue -scale 500% " + eight +
                           " && convert -size 14x1 gradient:red-blue -scale 500% " + fourteen)
                              .c_str()),
              0);
    support::ShownMessages messages;
    Window& source = windowarray[kSourceWindow];
    colormap.count = 3;
    for (uint8_t& on : out_config.color_on) on = 0;
    ASSERT_EQ(load_picture(&source, eight.c_str(), PictureFormat::Png, output_palette), 0);
    ASSERT_EQ(take_loaded_source(eight.c_str()), 0);
    EXPECT_EQ(colormap.count, 8);
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(out_config.color_on[k], k < 8 ? 1 : 0) << k;
    EXPECT_EQ(reduced.stitches_x, 8);

    // Fourteen colours fit the 16-colour display, not the 12 a chart keeps on it.
    ASSERT_EQ(load_picture(&source, fourteen.c_str(), PictureFormat::Png, output_palette), 0);
    EXPECT_EQ(take_loaded_source(fourteen.c_str()), 1);
    EXPECT_NE(messages.shown().find("has 14 colours; a chart keeps 12"), std::string::npos);
    EXPECT_FALSE(source.flags & WIN_OPEN);
    EXPECT_EQ(colormap.count, 8) << "a refused file changes nothing";
}

}  // namespace
