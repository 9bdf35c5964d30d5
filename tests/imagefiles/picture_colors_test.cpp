// Reducing a picture of more pixels than libimagequant keeps in memory whole:
// it is reduced in strips with one palette, every pixel near its own colour
// wherever the strips meet, and (under LeakSanitizer) nothing is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_colors.h"

namespace {

TEST(PictureColors, APictureLargerThanTheQuantisersWholeLimitIsReducedInStrips) {
    // 2100 x 2100 is past the 4194304 pixels the quantiser takes whole; five
    // colours, two of them nearly alike, in bands across the strips' joins.
    const int colours[5][3] = {{255, 0, 0}, {250, 4, 2}, {0, 200, 0}, {0, 0, 255}, {240, 240, 240}};
    DecodedPicture picture;
    picture.width = picture.height = 2100;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const int* c = colours[(x / 7 + y / 5) % 5];
            picture.rgba.insert(picture.rgba.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]), 255});
        }
    IndexedPicture reduced;
    ASSERT_TRUE(reduce_picture_colors(picture, 4, false, reduced));
    ASSERT_EQ(reduced.indices.size(), size_t(2100) * 2100);
    ASSERT_LE(reduced.palette.size(), 4u);
    for (size_t i = 0; i < reduced.indices.size(); ++i) {
        ASSERT_LT(reduced.indices[i], reduced.palette.size()) << "pixel " << i;
        const ReducedColor& got = reduced.palette[reduced.indices[i]];
        const uint8_t* want = &picture.rgba[4 * i];
        const int distance = std::abs(got.r - want[0]) + std::abs(got.g - want[1]) + std::abs(got.b - want[2]);
        ASSERT_LE(distance, 12) << "pixel " << i % 2100 << "," << i / 2100;
    }
}

}  // namespace

namespace {

// A smooth picture of many colours, reduced to 16 without dithering: each
// pixel takes the palette colour nearest its own, whichever pixels the
// palette was chosen from.
TEST(PictureColors, EveryPixelTakesItsNearestPaletteColour) {
    DecodedPicture picture;
    picture.width = 640;
    picture.height = 480;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgba.insert(picture.rgba.end(),
                                {uint8_t(x * 255 / 639), uint8_t(y * 255 / 479), uint8_t((x + y) % 256), 255});
    const DecodedPicture original = picture;
    IndexedPicture reduced;
    ASSERT_TRUE(reduce_picture_colors(picture, 16, false, reduced));
    ASSERT_EQ(reduced.palette.size(), 16u);
    const auto distance = [](const ReducedColor& c, const uint8_t* p) {
        const int dr = c.r - p[0], dg = c.g - p[1], db = c.b - p[2];
        return dr * dr + dg * dg + db * db;
    };
    for (size_t i = 0; i < reduced.indices.size(); ++i) {
        const uint8_t* p = &original.rgba[4 * i];
        const int got = distance(reduced.palette[reduced.indices[i]], p);
        for (const ReducedColor& c : reduced.palette) ASSERT_LE(got, distance(c, p)) << "pixel " << i;
    }
}

}  // namespace

namespace {

// A horizontal gradient between two colours, 300 x 200.
DecodedPicture gradient(ReducedColor from, ReducedColor to) {
    DecodedPicture picture;
    picture.width = 300;
    picture.height = 200;
    const auto mix = [](uint8_t a, uint8_t b, int x) { return uint8_t((a * (299 - x) + b * x + 149) / 299); };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgba.insert(picture.rgba.end(), {mix(from.r, to.r, x), mix(from.g, to.g, x), mix(from.b, to.b, x), 255});
    return picture;
}

bool is(const ReducedColor& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// Red to blue has no two colours text reads in (about 2.2:1 at best): on a
// display of 16 colours or fewer the last two entries become black and
// white, the picture drawn in the others and still near its own colours.
// A display of more colours, or a picture with a readable pair, keeps the
// quantiser's palette.
TEST(PictureColors, APictureOfFewHuesOnASmallDisplayLeavesBlackAndWhite) {
    const ReducedColor red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
    const struct {
        ReducedColor from, to;
        int colors;
        bool made_readable;
    } cases[] = {{red, blue, 16, true}, {red, blue, 8, true}, {red, blue, 32, false}, {black, red, 16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colors);
        const DecodedPicture picture = gradient(c.from, c.to);
        IndexedPicture reduced;
        ASSERT_TRUE(reduce_picture_colors(picture, c.colors, false, reduced));
        ASSERT_LE(reduced.palette.size(), size_t(c.colors));
        const size_t n = reduced.palette.size();
        const bool black_and_white =
            n == size_t(c.colors) && is(reduced.palette[n - 2], 0, 0, 0) && is(reduced.palette[n - 1], 255, 255, 255);
        EXPECT_EQ(black_and_white, c.made_readable);
        const size_t drawn = c.made_readable ? n - 2 : n;
        int worst = 0;
        for (size_t i = 0; i < reduced.indices.size(); ++i) {
            ASSERT_LT(reduced.indices[i], drawn) << "pixel " << i;
            const ReducedColor& got = reduced.palette[reduced.indices[i]];
            const uint8_t* want = &picture.rgba[4 * i];
            worst = std::max(worst, std::abs(got.r - want[0]) + std::abs(got.g - want[1]) + std::abs(got.b - want[2]));
        }
        // The gradient's 300 steps over 510 levels in 6 to 30 bands.
        EXPECT_LE(worst, 510 / (int(drawn) - 1) + 8);
    }
}

}  // namespace
