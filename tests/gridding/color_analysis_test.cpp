#include "gridding/color_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "model/shared_state.h"
#include "support/screen_session.h"

namespace {

bool operator==(const _palData& a, const _palData& b) {
    return a.palRed == b.palRed && a.palGreen == b.palGreen && a.palBlue == b.palBlue;
}

std::string text(const _palData& c) {
    return std::to_string(c.palRed) + "," + std::to_string(c.palGreen) + "," + std::to_string(c.palBlue);
}

constexpr _palData kSentinel = {0x1234, 0x5678, 0x9ABC};

// The import window holding a picture of vertical stripes, one colour index
// per stripe, each as many columns wide as given (picture height kHeight).
class ColorAnalysis : public support::ScreenSession {
protected:
    static constexpr int kHeight = 10;

    void SetUp() override {
        ScreenSession::SetUp();
        std::fill(std::begin(load_palette), std::end(load_palette), _palData{});
        std::fill(std::begin(output_palette), std::end(output_palette), kSentinel);
        std::fill(std::begin(preview_palette), std::end(preview_palette), kSentinel);
        import = Dimensions{};
    }

    void load_stripes(const std::vector<std::pair<int, int>>& stripes) {
        int width = 0;
        for (const auto& [index, columns] : stripes) width += columns;
        Window& w = windowarray[kImportWindow];
        w.bitmap_width = w.width = static_cast<int16_t>(width);
        w.bitmap_height = w.height = kHeight;
        ASSERT_EQ(open_window(&w), 0);
        int x = 0;
        for (const auto& [index, columns] : stripes)
            for (int c = 0; c < columns; ++c, ++x)
                for (int y = 0; y < kHeight; ++y) w.port->portBMap->rowTable[0][y][x] = static_cast<uint8_t>(index);
        SetPort(theport);
    }
};

TEST_F(ColorAnalysis, RanksByCountTiesAndUnusedIndicesInIndexOrder) {
    for (int i = 0; i < 16; ++i) load_palette[i] = default_palette[i];
    load_stripes({{7, 30}, {1, 30}, {3, 60}, {9, 10}});
    colormap.count = 6;  // left by the previous import
    colormap.proposed = 0, colormap.present = 0;
    guess_impconfig();

    EXPECT_EQ(colormap.counts[3], 600);
    EXPECT_EQ(colormap.counts[7], 300);
    EXPECT_EQ(colormap.counts[1], 300);
    EXPECT_EQ(colormap.counts[9], 100);
    EXPECT_EQ(colormap.counts[0], 0);
    const std::vector<int> expected_start = {3, 1, 7, 9, 0, 2, 4, 5, 6, 8, 10, 11};
    const std::vector<int> start(colormap.sorted, colormap.sorted + expected_start.size());
    EXPECT_EQ(start, expected_start);
    EXPECT_EQ(colormap.sorted[255], 255);
    for (int r = 0; r < kRanks; ++r) EXPECT_EQ(colormap.rank[colormap.sorted[r]], r);

    // Six proposed with four colours: only the four that have pixels are kept.
    EXPECT_EQ(colormap.count, 4);
    for (int r = 0; r < 20; ++r) EXPECT_EQ(colormap.keep[r], r < 4 ? 1 : 0) << "rank " << r;
    const std::vector<int> kept(colormap.kept, colormap.kept + 4);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2, 3}));

    // One stitch per pixel; the picture's palette is on the display.
    EXPECT_EQ(import.stitches_x, 130);
    EXPECT_EQ(import.width, 130);
    EXPECT_EQ(import.stitches_y, kHeight);
    EXPECT_EQ(import.height, kHeight);
    EXPECT_EQ(import.stitch_size_x, 1);
    EXPECT_EQ(import.stitch_size_y, 1);
    _palData shown[16];
    read_palette(shown, 0, 15);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(shown[i] == load_palette[i]) << i;

    // The next picture, of seven colours, is proposed the six the four-colour
    // one could not keep.
    load_stripes({{1, 10}, {2, 11}, {3, 12}, {4, 13}, {5, 14}, {6, 15}, {7, 16}});
    guess_impconfig();
    EXPECT_EQ(colormap.count, 6);

    // A second analysis proposes as many as the last one kept.
    colormap.count = 2;
    guess_impconfig();
    EXPECT_EQ(colormap.count, 2);
    EXPECT_EQ(colormap.keep[1], 1);
    EXPECT_EQ(colormap.keep[2], 0);
}

TEST_F(ColorAnalysis, DroppedColoursGoToTheNearestKeptColour) {
    // Ranks 0 to 4 are indices 5, 2, 8, 11, 13. Channels count at a quarter:
    // rank 2 equals rank 0 after the division although its values differ.
    load_palette[5] = {0x0000, 0x0000, 0x0000};
    load_palette[2] = {0x0400, 0x0000, 0x0000};
    load_palette[8] = {0x0003, 0x0002, 0x0001};
    load_palette[11] = {0x0200, 0x0000, 0x0000};  // exactly between ranks 0 and 1
    load_palette[13] = {0x0300, 0x0000, 0x0000};  // nearer rank 1
    load_stripes({{13, 2}, {5, 6}, {11, 3}, {2, 5}, {8, 4}});
    colormap.count = 3;
    guess_impconfig();

    ASSERT_EQ((std::vector<int>(colormap.sorted, colormap.sorted + 5)), (std::vector<int>{5, 2, 8, 11, 13}));
    EXPECT_EQ(colormap.map[0], 0);
    EXPECT_EQ(colormap.map[1], 1);
    EXPECT_EQ(colormap.map[2], 0) << "a kept colour the same as an earlier one maps to that one";
    EXPECT_EQ(colormap.map[3], 0) << "halfway: the lower kept index";
    EXPECT_EQ(colormap.map[4], 1);
    // Ranks without pixels have the colour black of index 0 and beyond.
    for (int r = 5; r < 20; ++r) EXPECT_EQ(colormap.map[r], 0) << "rank " << r;
    EXPECT_TRUE(preview_palette[13] == load_palette[2]);
    EXPECT_TRUE(preview_palette[8] == load_palette[5]);
}

TEST_F(ColorAnalysis, PalettesTakeTheKeptColoursAroundTheFixedEntries) {
    // Twenty-one colours; rank r is index order[r], with 100 - r columns.
    const std::vector<int> order = {25, 3, 21, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0, 2};
    for (int c = 0; c <= 25; ++c)
        load_palette[c] = {static_cast<uint16_t>(c * 0x0A00), static_cast<uint16_t>(0xFFFF - c * 0x0A00),
                           static_cast<uint16_t>(c & 1 ? 0x8000 : 0)};
    // The colours of ranks 16 to 20, dropped, repeat kept ones.
    load_palette[17] = load_palette[4];
    load_palette[18] = load_palette[25];
    load_palette[19] = load_palette[3];
    load_palette[0] = load_palette[21];
    load_palette[2] = load_palette[5];
    std::vector<std::pair<int, int>> stripes;
    for (size_t r = 0; r < order.size(); ++r) stripes.push_back({order[r], 100 - static_cast<int>(r)});
    load_stripes(stripes);
    // Sixteen asked for; a 16-colour display has room for twelve beside the
    // fixed entries.
    colormap.count = 16;
    guess_impconfig();
    ASSERT_EQ((std::vector<int>(colormap.sorted, colormap.sorted + order.size())), order);
    EXPECT_EQ(colormap.count, 12);

    const std::vector<int> dropped_map(colormap.map + 16, colormap.map + 21);
    EXPECT_EQ(dropped_map, (std::vector<int>{3, 0, 1, 2, 4})) << "rank 20, past the grid, too";
    for (int r = 12; r < 16; ++r) EXPECT_LT(colormap.map[r], 12) << "rank " << r;

    // The gridded source's palette: kept colour k at k + 2, then the fixed
    // entries; nothing past them.
    EXPECT_TRUE(output_palette[0] == default_palette[0]);
    EXPECT_TRUE(output_palette[1] == default_palette[7]);
    EXPECT_TRUE(output_palette[14] == default_palette[8]);
    EXPECT_TRUE(output_palette[15] == default_palette[15]);
    for (int k = 0; k < 12; ++k)
        EXPECT_TRUE(output_palette[k + 2] == load_palette[order[k]]) << "kept colour " << k;
    for (int e = 16; e < kOutputPaletteSize; ++e) EXPECT_TRUE(output_palette[e] == kSentinel) << e;

    // The preview by colour index: kept colours as they are, dropped ones as
    // the kept colour they become, the twentieth rank and those past it too.
    for (int c : {3, 4, 5, 9, 12}) EXPECT_TRUE(preview_palette[c] == load_palette[c]) << c;
    EXPECT_TRUE(preview_palette[17] == load_palette[4]) << text(preview_palette[17]);
    EXPECT_TRUE(preview_palette[18] == load_palette[25]);
    EXPECT_TRUE(preview_palette[19] == load_palette[3]);
    EXPECT_TRUE(preview_palette[0] == load_palette[21]) << "the twentieth rank";
    EXPECT_TRUE(preview_palette[2] == load_palette[5]) << "the twenty-first";
    for (int c = 13; c <= 16; ++c) {
        const _palData& shown = preview_palette[c];
        const bool kept_colour = std::any_of(order.begin(), order.begin() + 12,
                                             [&](int i) { return shown == load_palette[i]; });
        EXPECT_TRUE(kept_colour) << "index " << c << " previews as " << text(shown);
    }
}

TEST_F(ColorAnalysis, WithoutKeptColoursTheMappingStays) {
    for (int i = 0; i < 16; ++i) load_palette[i] = default_palette[i];
    load_stripes({{4, 20}, {2, 10}, {9, 5}});
    colormap.count = 3;
    guess_impconfig();
    ASSERT_EQ(colormap.map[2], 2);
    colormap.map[5] = 1;
    std::fill(std::begin(colormap.keep), std::end(colormap.keep), 0);
    new_keepcolors(nullptr, 1);
    EXPECT_EQ(colormap.count, 0);
    EXPECT_EQ(colormap.map[2], 2);
    EXPECT_EQ(colormap.map[5], 1);
}

}  // namespace
