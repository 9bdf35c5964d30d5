#include "gridding/last_grid.h"

#include <gtest/gtest.h>

namespace {

Dimensions picture(int16_t width, int16_t height) {
    Dimensions d{};
    d.stitches_x = d.width = width;
    d.stitches_y = d.height = height;
    d.stitch_size_x = d.stitch_size_y = 1;
    return d;
}

TEST(LastGrid, TheNextPictureGetsTheStitchesAcrossInStitchesOfTheSameShape) {
    const struct {
        int16_t width, height;
        LastGrid last;
        int16_t stitches_x, stitches_y, size_x, size_y;
    } cases[] = {
        {800, 600, {100, 75, 8, 8}, 100, 75, 8, 8},      // the same picture: the same grid
        {1024, 768, {100, 75, 8, 8}, 100, 76, 10, 10},   // larger: square stitches stay square
        {640, 480, {64, 3, 10, 13}, 64, 36, 10, 13},     // tall stitches stay tall
        {600, 800, {100, 75, 8, 8}, 100, 133, 6, 6},     // a portrait
        {50, 40, {100, 75, 8, 8}, 50, 40, 1, 1},         // narrower than the stitches: one a pixel
        {300, 20, {10, 2, 4, 40}, 10, 1, 30, 20},        // a stitch no taller than the picture
        {200, 150, {640, 480, 1, 1}, 200, 150, 1, 1},    // no grid stays no grid
        {200, 150, {0, 0, 0, 0}, 200, 150, 1, 1},        // nothing remembered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Dimensions d = with_last_grid(picture(c.width, c.height), c.last);
        EXPECT_EQ(d.stitches_x, c.stitches_x);
        EXPECT_EQ(d.stitches_y, c.stitches_y);
        EXPECT_EQ(d.stitch_size_x, c.size_x);
        EXPECT_EQ(d.stitch_size_y, c.size_y);
        EXPECT_EQ(d.width, c.width) << "the picture's size is not the grid's to change";
        EXPECT_EQ(d.height, c.height);
    }
}

}  // namespace
