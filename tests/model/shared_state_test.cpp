/*
 * Pins the values the shared globals hold at start: the window table, the colour map's ranking and
 * the layout of chart colour indices. The tests only read those globals, so they pass as long as
 * no other code in the same process has written them first. The index test follows the mapping
 * both ways, from kept colour to index and back, then checks the sizes of the arrays that such
 * indices address.
 */
#include "model/shared_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(SharedState, WindowTableStartsAsTheApplicationNeedsIt) {
    struct Expected {
        const char* title;
        int left, top;
        uint32_t flags;
        _palData* palette;
        Dimensions* dims;
    };
    // Row order matters, since row i is compared with windowarray[i]. Palettes and dims are
    // compared as addresses, so a copy with equal contents would fail.
    const Expected expected[kWindowCount] = {
        {"Import", 0, 12, 0x70, load_palette, &import},
        {"Usage", 180, 12, 0x64, output_palette, nullptr},
        {"Output", 160, 12, 0x70, output_palette, &output},
        {"", 20, 12, 0x70, output_palette, &reduced},
        {"Magnify", 180, 40, 0x04, nullptr, nullptr},
    };
    for (int i = 0; i < kWindowCount; ++i) {
        SCOPED_TRACE(i);
        const Window& w = windowarray[i];
        EXPECT_STREQ(w.title, expected[i].title);
        EXPECT_EQ(w.left, expected[i].left);
        EXPECT_EQ(w.top, expected[i].top);
        EXPECT_EQ(w.flags, expected[i].flags);
        EXPECT_EQ(w.palette, expected[i].palette);
        EXPECT_EQ(w.dims, expected[i].dims);
        EXPECT_EQ(w.node, nullptr);
        EXPECT_EQ(w.port, nullptr);
        EXPECT_EQ(w.refresh, nullptr) << "bound at start-up";
        EXPECT_EQ(w.touchup_redraw, nullptr) << "bound at start-up";
        EXPECT_EQ(w.close, nullptr);
    }
}

TEST(SharedState, ColourMapKeepsTheSixMostFrequentColours) {
    EXPECT_EQ(colormap.count, 6);
    for (int rank = 0; rank < kRanks; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(colormap.keep[rank], rank < 6 ? 1 : 0);
        // The first 16 ranks cycle through the six kept colours, so rank 7 maps to 1 and rank 15
        // to 3; later ranks hold 0.
        EXPECT_EQ(colormap.map[rank], rank < 16 ? rank % 6 : 0);
    }
}

TEST(SharedState, KeptColoursAndTheFixedEntriesNeverShareAnIndex) {
    // Kept colours 0 to 11 keep index k + 2, so older gridded sources load
    // as before; 12 to 19 come after the fixed entries 14 and 15.
    std::vector<int> indices;
    for (int k = 0; k < kMaxKeptColors; ++k) {
        const int index = kept_color_index(k);
        EXPECT_EQ(kept_color_at(index), k) << index;
        EXPECT_LT(index, kChartColors);
        indices.push_back(index);
    }
    const std::vector<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23};
    EXPECT_EQ(indices, expected);
    for (int fixed : {kBlackIndex, kLightGreyIndex, kDarkGreyIndex, kWhiteIndex}) EXPECT_EQ(kept_color_at(fixed), -1);
    // 24 is the first index past the last kept colour's 23.
    for (int other : {-1, 24, 255}) EXPECT_EQ(kept_color_at(other), -1) << other;

    // Every window palette has an entry for each index of an 8-bit display.
    EXPECT_EQ(sizeof output_palette / sizeof output_palette[0], 256u);
    EXPECT_EQ(sizeof load_palette / sizeof load_palette[0], 256u);
    EXPECT_EQ(sizeof preview_palette / sizeof preview_palette[0], 256u);
    // Not divided by an element size: intensity takes exactly one byte per chart colour.
    EXPECT_EQ(sizeof colormap.intensity, size_t(kChartColors));
}

}  // namespace
