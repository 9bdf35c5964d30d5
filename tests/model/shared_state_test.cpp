#include "model/shared_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SharedState, WindowTableStartsAsTheApplicationNeedsIt) {
    struct Expected {
        const char* title;
        int left, top;
        uint32_t flags;
        _palData* palette;
        Dimensions* dims;
    };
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
        EXPECT_EQ(colormap.map[rank], rank < 16 ? rank % 6 : 0);
    }
}

TEST(SharedState, EveryKeptColourHasAnOutputPaletteEntry) {
    // Kept colour k is drawn with index k + 2, for all 20 kept colours.
    EXPECT_GE(kOutputPaletteSize, kMaxKeptColors + kKeptColorBase);
    EXPECT_EQ(sizeof output_palette / sizeof output_palette[0], size_t(kOutputPaletteSize));
    EXPECT_EQ(sizeof colormap.intensity, size_t(kOutputPaletteSize));
    EXPECT_EQ(sizeof load_palette / sizeof load_palette[0], 256u);
}

}  // namespace
