// How far a picture may be reduced for a grid known before loading: every
// stitch keeps 4 pixels across and down, and a stitch size in the file's
// pixels stays whole on a picture the factor divides.
#include <gtest/gtest.h>

#include "imagefiles/picture_reduction.h"

namespace {

TEST(PictureReduction, TheStitchesKeepFourPixelsAndAStitchSizeStaysWhole) {
    struct Case {
        PixelsNeeded need;
        int width, height, factor;
        bool allowed;
    };
    const Case cases[] = {
        {{200, 150, 0, 0}, 4000, 3000, 5, true},    // 800 / 200 = 4
        {{200, 150, 0, 0}, 4000, 3000, 6, false},   // 667 / 200 = 3
        {{200, 150, 0, 0}, 4000, 599, 1, true},     // at its size, always
        {{200, 150, 0, 0}, 4000, 599, 2, false},    // 300 / 150 = 2 down
        {{100, 1, 0, 0}, 4001, 8, 2, true},         // sides rounded up: 2001 / 100, 4 / 1
        {{0, 0, 20, 20}, 4000, 3000, 5, true},      // stitches of 4 reduced pixels
        {{0, 0, 20, 20}, 4000, 3000, 10, false},    // 2 pixels
        {{0, 0, 20, 20}, 4000, 3000, 3, false},     // 20 / 3 is not whole
        {{0, 0, 20, 20}, 4002, 3000, 4, false},     // 4 does not divide the picture
        {{0, 0, 0, 0}, 4000, 3000, 2, false},       // no grid: the picture at its size
    };
    for (const Case& c : cases)
        EXPECT_EQ(reduction_allowed(c.need, c.width, c.height, c.factor), c.allowed)
            << c.need.stitches_x << "x" << c.need.stitches_y << " / " << c.need.stitch_size_x << "x"
            << c.need.stitch_size_y << " on " << c.width << "x" << c.height << " by " << c.factor;
    EXPECT_EQ(largest_reduction({200, 150, 0, 0}, 8000, 6000, 16), 10);
    EXPECT_EQ(largest_reduction({200, 150, 0, 0}, 8000, 6000, 8), 8);
    EXPECT_EQ(largest_reduction({0, 0, 7, 7}, 7000, 7000, 16), 1);
}

}  // namespace
