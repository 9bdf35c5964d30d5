// How far a picture may be reduced for a grid known before loading: every
// stitch keeps 4 pixels across and down, and a stitch size in the file's
// pixels stays whole on a picture the factor divides.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_reduction.h"
#include "support/temp_dir.h"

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

// A baseline JPEG or a true-colour PNG of more pixels than the limit is
// read when the grid lets it be decoded within the limit (here 1500 pixels:
// 160 x 120 decoded at 1/4 for 10 x 7 stitches of 4 pixels), and refused
// with its size otherwise; a progressive JPEG, whose coefficients libjpeg
// holds whole, and a WebP, which libwebp holds whole, always are.
TEST(PictureReduction, APhotoOverThePixelLimitIsReadWhenTheGridBringsItWithin) {
    support::TempDir dir;
    using Decode = DecodeStatus (*)(std::span<const uint8_t>, uint64_t, DecodedPicture&, const PixelsNeeded&);
    const struct {
        const char *name, *coder;  // ImageMagick's, for true colours
        Decode decode;
    } formats[] = {{"photo.jpg", "", decode_jpeg}, {"photo.png", "PNG24:", decode_png}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.file(f.name);
        ASSERT_EQ(std::system(("convert -size 160x120 gradient:red-blue " + std::string(f.coder) + path).c_str()), 0);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty());
        DecodedPicture whole, reduced, too_fine;
        EXPECT_EQ(f.decode(bytes, 1500, whole, {}), DecodeStatus::TooLarge);
        EXPECT_EQ(whole.width * 1000 + whole.height, 160120);
        EXPECT_EQ(f.decode(bytes, 1500, too_fine, {20, 20, 0, 0}), DecodeStatus::TooLarge) << "only 1/1 keeps 4 pixels";
        ASSERT_EQ(f.decode(bytes, 1500, reduced, {10, 7, 0, 0}), DecodeStatus::Done);
        EXPECT_EQ(reduced.reduction, 4);
        EXPECT_EQ(reduced.width * 1000 + reduced.height, 40030);
        EXPECT_EQ(reduced.rgba.size(), 40u * 30u * 4u);
    }
    for (const char* held_whole : {"progressive.jpg", "photo.webp"}) {
        SCOPED_TRACE(held_whole);
        const std::string path = dir.file(held_whole);
        ASSERT_EQ(std::system(("convert -size 160x120 gradient:red-blue -interlace JPEG " + path).c_str()), 0);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        DecodedPicture refused;
        const Decode decode = std::string(held_whole).ends_with(".jpg") ? decode_jpeg : decode_webp;
        EXPECT_EQ(decode(bytes, 1500, refused, {10, 7, 0, 0}), DecodeStatus::TooLarge);
        DecodedPicture read;
        EXPECT_EQ(decode(bytes, 20000, read, {10, 7, 0, 0}), DecodeStatus::Done) << "within the limit at its size";
    }
}

}  // namespace
