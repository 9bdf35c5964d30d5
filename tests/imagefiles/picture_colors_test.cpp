// Reducing a picture of more pixels than libimagequant keeps in memory whole:
// it is reduced in strips with one palette, every pixel near its own colour
// wherever the strips meet, and (under LeakSanitizer) nothing is lost.
#include <gtest/gtest.h>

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
