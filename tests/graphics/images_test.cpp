/*
 * Checks how pictures move between bitmaps and packed image buffers, and between or within
 * bitmaps. An image is a 10-byte header followed by plane lines of packed bits, whereas a test
 * bitmap keeps one byte a pixel whatever format it claims. ReadImage and WriteImage work on the
 * current port, so a test first makes a bitmap and then a TestPort on it; CopyBits and ZoomBits
 * are handed their bitmaps directly. Expected values are worked out by hand or by a slow
 * bit-by-bit loop, so that faster paths in the kit are compared with something independent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/test_bitmap.h"

namespace {

// Copies the header out of the buffer, because a byte vector is not an imageHdr object and should
// not be read through a cast pointer.
imageHdr Header(const std::vector<uint8_t>& image) {
    imageHdr h;
    std::memcpy(&h, image.data(), sizeof h);
    return h;
}

// Reads a rectangle of the current port's bitmap. ReadImage gets no buffer length, so the buffer
// must first be given the size that ImageSize reports for the same rectangle.
std::vector<uint8_t> Read(const _rect& r) {
    std::vector<uint8_t> image(ImageSize(&r));
    ReadImage(&r, image.data());
    return image;
}

// Builds an image by hand from header values and plane data. Nothing is checked, so tests can
// state a width that disagrees with the row bytes, or plainly malformed headers.
std::vector<uint8_t> Image(int w, int h, int align, int bytes, int bits, int planes, std::vector<uint8_t> data) {
    const imageHdr hdr{static_cast<int16_t>(w), static_cast<int16_t>(h), static_cast<uint8_t>(align), 0,
                       static_cast<int16_t>(bytes), static_cast<uint8_t>(bits), static_cast<uint8_t>(planes)};
    std::vector<uint8_t> image(sizeof hdr + data.size());
    std::memcpy(image.data(), &hdr, sizeof hdr);
    std::copy(data.begin(), data.end(), image.begin() + sizeof hdr);
    return image;
}

struct Format {
    int bits, planes;
};
// Formats with 16, 256, 4 and 2 colours: the number is 2 to the power of bits times planes.
constexpr Format kFormats[] = {{1, 4}, {8, 1}, {2, 1}, {1, 1}};

// Each plane line is rounded up to whole bytes: 13 pixels take 2 bytes at 1 bit, 4 bytes at 2 bits
// (26 bits) and 13 bytes at 8 bits. The 16-colour case thus needs 10 + 2 * 4 * 2 = 26 bytes.
TEST(Images, SizeAndHeaderFollowTheBitmapsFormat) {
    const struct {
        Format f;
        int bytesPerRow;
    } cases[] = {{{1, 4}, 2}, {{8, 1}, 13}, {{2, 1}, 4}, {{1, 1}, 2}};
    for (const auto& c : cases) {
        TestBitmap b(20, 5, c.f.bits, c.f.planes);
        TestPort p(b);
        const _rect r = R(3, 1, 15, 2);  // 13 x 2
        EXPECT_EQ(ImageSize(&r), 10 + 2 * c.f.planes * c.bytesPerRow) << c.f.bits << "x" << c.f.planes;
        const imageHdr h = Header(Read(r));
        EXPECT_EQ(h.imWidth, 13);
        EXPECT_EQ(h.imHeight, 2);
        EXPECT_EQ(h.imAlign, 0);
        EXPECT_EQ(h.imBytes, c.bytesPerRow);
        EXPECT_EQ(h.imBits, c.f.bits);
        EXPECT_EQ(h.imPlanes, c.f.planes);
    }
}

TEST(Images, PlaneLayoutOfEachFormat) {
    {
        TestBitmap b(10, 1, 1, 4);  // colour k in pixel k: bit k of a colour in plane k
        for (int x = 0; x < 10; ++x) b.at(x, 0) = static_cast<uint8_t>(x);
        TestPort p(b);
        const std::vector<uint8_t> image = Read(R(0, 0, 9, 0));
        // The lowest bits of 0 to 9 are 0101010101, packed from the left as 0x55 0x40. Plane 3 is
        // set only for pixels 8 and 9, which gives 0x00 0xC0. Unused bits at the end of a line are
        // zero.
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 10, image.end()),
                  (std::vector<uint8_t>{0x55, 0x40, 0x33, 0x00, 0x0F, 0x00, 0x00, 0xC0}));
    }
    {
        TestBitmap b(5, 1, 2, 1);
        const uint8_t colours[] = {0, 1, 2, 3, 3};
        for (int x = 0; x < 5; ++x) b.at(x, 0) = colours[x];
        TestPort p(b);
        const std::vector<uint8_t> image = Read(R(0, 0, 4, 0));
        // Two bits a pixel, the leftmost pixel highest: 00 01 10 11 is 0x1B, and the fifth pixel
        // starts a new byte as 0xC0.
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 10, image.end()), (std::vector<uint8_t>{0x1B, 0xC0}));
    }
    {
        TestBitmap b(9, 1, 1, 1);
        const uint8_t colours[] = {1, 0, 1, 1, 0, 0, 0, 0, 1};
        for (int x = 0; x < 9; ++x) b.at(x, 0) = colours[x];
        TestPort p(b);
        const std::vector<uint8_t> image = Read(R(0, 0, 8, 0));
        // Eight pixels 10110000 make 0xB0, and the ninth takes the top bit of the next byte.
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 10, image.end()), (std::vector<uint8_t>{0xB0, 0x80}));
    }
    {
        TestBitmap b(3, 2, 8, 1);
        b.at(0, 1) = 200;
        b.at(2, 1) = 7;
        TestPort p(b);
        const std::vector<uint8_t> image = Read(R(0, 0, 2, 1));
        EXPECT_EQ(std::vector<uint8_t>(image.begin() + 10, image.end()), (std::vector<uint8_t>{0, 0, 0, 200, 0, 7}));
    }
}

TEST(Images, RoundTripInEveryFormatAndOddWidths) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(7);
    for (const Format f : kFormats) {
        for (int w : {1, 7, 13, 17}) {
            TestBitmap b(24, 4, f.bits, f.planes);
            // Keeps the random colours to what the format can carry, 15 for four planes of 1 bit;
            // higher bits would be lost in the image and spoil the comparison.
            const uint8_t mask = static_cast<uint8_t>((1 << (f.bits * f.planes)) - 1);
            for (uint8_t& px : b.pixels) px = random() & mask;
            const std::vector<uint8_t> original = b.pixels;
            TestPort p(b);
            const _rect r = R(2, 1, 2 + w - 1, 3);
            const std::vector<uint8_t> image = Read(r);
            const _rect all = R(0, 0, 23, 3);
            // Clears the whole bitmap, so pixels inside the rectangle can come back only from the
            // image and those outside must stay 0.
            EraseRect(&all);
            WriteImage(&r, image.data());
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 24; ++x) {
                    // No lower limit is needed, since the rectangle reaches row 3, the bitmap's
                    // last.
                    const bool inside = x >= 2 && x < 2 + w && y >= 1;
                    ASSERT_EQ(b.at(x, y), inside ? original[y * 24 + x] : 0)
                        << f.bits << "x" << f.planes << " width " << w << " at " << x << "," << y;
                }
        }
    }
}

// Long one-bit plane lines, whole bytes and odd ends, in every alignment
// and cut by the clip at and between byte edges: each pixel gathers bit x of
// every plane line.
TEST(Images, LongPlaneLinesGiveEachPixelItsBits) {
    std::mt19937 random(3);
    const struct {
        int bitmapBits, bitmapPlanes, imagePlanes;
    } formats[] = {{1, 4, 4}, {1, 1, 1}, {8, 1, 8}};
    for (const auto& f : formats)
        for (int align : {0, 1, 5})
            for (int clipLeft : {0, 3, 8, 10, 16, 29}) {
                // 45 pixels after at most 5 skipped bits take 50 bits, which 7 bytes hold.
                constexpr int kWidth = 45, kBytes = 7;
                std::vector<uint8_t> lines(kBytes * f.imagePlanes);
                // The spare bits before and after the 45 pixels are random too, so a pixel fetched
                // from outside the image's width would show up.
                for (uint8_t& byte : lines) byte = random() & 0xFF;
                const std::vector<uint8_t> image = Image(kWidth, 1, align, kBytes, 1, f.imagePlanes, lines);
                TestBitmap b(60, 1, f.bitmapBits, f.bitmapPlanes, 0);
                TestPort p(b);
                const _rect clip = R(2 + clipLeft, 0, 59, 0);
                ClipRect(&clip);
                const _rect r = R(2, 0, 2 + kWidth - 1, 0);
                WriteImage(&r, image.data());
                for (int x = 0; x < 60; ++x) {
                    int expected = 0;
                    if (x >= 2 + clipLeft && x < 2 + kWidth)
                        for (int k = 0; k < f.imagePlanes; ++k) {
                            // With an alignment of 5, the pixel at x = 12 is bit 15 of the line:
                            // byte 1, lowest bit.
                            const int bit = align + x - 2;
                            expected |= ((lines[k * kBytes + bit / 8] >> (7 - bit % 8)) & 1) << k;
                        }
                    ASSERT_EQ(b.at(x, 0), expected) << f.imagePlanes << " planes, align " << align << ", clip from "
                                                    << clipLeft << ", pixel " << x;
                }
            }
}

// Reading long rows into one-bit plane lines, from inside the bitmap and
// from before its left edge (by whole bytes and by odd bits): bit x of plane
// line k is bit k of pixel x.
TEST(Images, LongRowsReadIntoPlaneLinesBitByBit) {
    std::mt19937 random(5);
    for (const Format f : {Format{1, 4}, Format{1, 1}})
        for (int left : {0, 5, -8, -3}) {
            TestBitmap b(60, 1, f.bits, f.planes);
            for (uint8_t& px : b.pixels) px = random() & ((1 << f.planes) - 1);
            TestPort p(b);
            const std::vector<uint8_t> image = Read(R(left, 0, left + 44, 0));
            // Taken from the header, as it is the distance from one plane line to the next.
            const int bytes = Header(image).imBytes;
            for (int k = 0; k < f.planes; ++k)
                for (int i = 0; i < 45; ++i) {
                    const int x = left + i;
                    // Pixels left of the bitmap read as 0. From -3, the first three bits of each
                    // line are zero and the fourth is pixel 0.
                    const int expected = x < 0 ? 0 : (b.at(x, 0) >> k) & 1;
                    ASSERT_EQ((image[10 + k * bytes + i / 8] >> (7 - i % 8)) & 1, expected)
                        << f.planes << " planes from " << left << ", plane " << k << ", pixel " << i;
                }
        }
}

TEST(Images, ReadingBeyondTheBitmapGivesZeros) {
    TestBitmap b(4, 4, 8, 1, 9);
    TestPort p(b);
    // Eight columns by two rows, of which only columns 0 to 3 of row 3 lie on the bitmap. They
    // land at positions 2 to 5 of the first line; the second line is below the bitmap and entirely
    // zero.
    const std::vector<uint8_t> image = Read(R(-2, 3, 5, 4));
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 10, image.end()),
              (std::vector<uint8_t>{0, 0, 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The glyph strips: one bit a pixel in four equal planes, the first pixel at bit 1.
TEST(Images, AlignmentSkipsLeadingBits) {
    TestBitmap b(6, 1, 1, 4);
    TestPort p(b);
    const uint8_t row = 0b01011000;  // pixels 1 0 1 1 after the alignment bit
    const std::vector<uint8_t> image = Image(4, 1, 1, 1, 1, 4, {row, row, row, row});
    const _rect r = R(1, 0, 4, 0);
    // All four planes carry the same bits, so a pixel becomes colour 0 or 15, and row prints the
    // latter as F.
    WriteImage(&r, image.data());
    EXPECT_EQ(b.row(0, 0, 5), "0F0FF0");
}

TEST(Images, WriteSpansTheRectangleAsFarAsTheRowBytesHold) {
    TestBitmap b(20, 1, 8, 1, 5);
    TestPort p(b);
    // The PCX reader's row: width one short, the rectangle W pixels wide.
    const std::vector<uint8_t> pcxRow = Image(3, 1, 0, 4, 8, 1, {1, 2, 3, 4});
    // The header says 3 pixels, but the row holds 4 bytes and the rectangle is 4 wide. The fourth
    // pixel is written as well: the limit is the row bytes, not the header's width.
    const _rect four = R(0, 0, 3, 0);
    WriteImage(&four, pcxRow.data());
    EXPECT_EQ(b.row(0, 0, 5), "123455");
    // A rectangle wider than the row bytes: the rest stays untouched.
    const std::vector<uint8_t> mono = Image(8, 1, 0, 1, 1, 1, {0xFF});
    TestBitmap m(12, 1, 1, 1);
    TestPort q(m);
    // One row byte holds 8 one-bit pixels, so columns 8 to 11 of the rectangle have no data. The
    // newly made port q directs the write to m.
    const _rect wide = R(0, 0, 11, 0);
    WriteImage(&wide, mono.data());
    EXPECT_EQ(m.row(0, 0, 11), "111111110000");
    // More rows in the rectangle than in the image: only the image's rows.
    TestBitmap t(2, 3, 8, 1);
    TestPort s(t);
    const std::vector<uint8_t> oneRow = Image(2, 1, 0, 2, 8, 1, {7, 7});
    const _rect tall = R(0, 0, 1, 2);
    WriteImage(&tall, oneRow.data());
    EXPECT_EQ(t.count(7), 2);
}

TEST(Images, WriteHonoursTheImagesOwnFormat) {
    // An 8-bit image on a 16-colour bitmap keeps the low four bits.
    TestBitmap vga(2, 1, 1, 4);
    TestPort p(vga);
    const std::vector<uint8_t> deep = Image(2, 1, 0, 2, 8, 1, {0x3C, 0x05});
    const _rect r = R(0, 0, 1, 0);
    WriteImage(&r, deep.data());
    EXPECT_EQ(vga.row(0, 0, 1), "C5");
    // A four-plane image on a 256-colour bitmap gives colours 0-15; extra
    // planes of a file (here a fifth) carry on into the higher bits.
    TestBitmap v256(2, 1, 8, 1);
    TestPort q(v256);
    const std::vector<uint8_t> planar = Image(2, 1, 0, 1, 1, 5, {0x80, 0x40, 0xC0, 0x00, 0x40});
    WriteImage(&r, planar.data());
    // Pixel 0 has the top bit set in planes 0 and 2, so 1 + 4 = 5. Pixel 1 has the next bit set in
    // planes 1, 2 and 4, so 2 + 4 + 16 = 0x16.
    EXPECT_EQ(v256.at(0, 0), 0x5);
    EXPECT_EQ(v256.at(1, 0), 0x16);
}

TEST(Images, WriteGoesThroughThePenModeAndTheClip) {
    TestBitmap b(4, 1, 1, 4, 0x3);
    TestPort p(b);
    const std::vector<uint8_t> image = Image(4, 1, 0, 4, 8, 1, {0x8, 0x8, 0x8, 0x8});
    const _rect clip = R(1, 0, 2, 0);
    ClipRect(&clip);
    // Mode 1 combines with OR, so 3 and 8 give B, and only in columns 1 and 2, which the clip
    // leaves open. RasterOp(0) below makes the same write replace the pixels instead.
    PenMode(1);
    const _rect r = R(0, 0, 3, 0);
    WriteImage(&r, image.data());
    EXPECT_EQ(b.row(0, 0, 3), "3BB3");
    RasterOp(0);
    WriteImage(&r, image.data());
    EXPECT_EQ(b.row(0, 0, 3), "3883");
}

TEST(Images, MalformedHeadersWriteNothing) {
    TestBitmap b(4, 1, 8, 1);
    TestPort p(b);
    const _rect r = R(0, 0, 3, 0);
    // In turn: 0 bits, 9 bits, no planes, no row bytes, no rows, and an alignment of 40 that skips
    // past the 32 bits a row has.
    for (const auto& image : {Image(4, 1, 0, 4, 0, 1, {9, 9, 9, 9}), Image(4, 1, 0, 4, 9, 1, {9, 9, 9, 9}),
                              Image(4, 1, 0, 4, 8, 0, {9, 9, 9, 9}), Image(4, 1, 0, 0, 8, 1, {9, 9, 9, 9}),
                              Image(4, 0, 0, 4, 8, 1, {9, 9, 9, 9}), Image(4, 1, 40, 4, 8, 1, {9, 9, 9, 9})}) {
        WriteImage(&r, image.data());
        EXPECT_EQ(b.count(0), 4);
    }
}

// Source 6 meets destination A. Modes 0 to 3 are replace, OR, XOR, and clearing the source's bits;
// modes 4 to 7 do the same with the source inverted within four bits, here 9. So mode 5 gives A |
// 9 = B, and mode 7 clears the bits of 9 and leaves 2.
TEST(CopyBits, TransferModesTakeTheSourceAsPen) {
    const struct {
        int mode;
        int expected;
    } cases[] = {{0, 0x6}, {1, 0xE}, {2, 0xC}, {3, 0x8}, {4, 0x9}, {5, 0xB}, {6, 0x3}, {7, 0x2}};
    for (const auto& c : cases) {
        TestBitmap src(2, 2, 1, 4, 0x6), dst(3, 3, 1, 4, 0xA);
        const _rect from = R(0, 0, 1, 1), to = R(1, 1, 2, 2);
        CopyBits(&src.bitmap, &dst.bitmap, &from, &to, &to, static_cast<int16_t>(c.mode));
        EXPECT_EQ(dst.at(2, 2), c.expected) << "mode " << c.mode;
        EXPECT_EQ(dst.at(0, 0), 0xA);
    }
}

TEST(CopyBits, ClippedToTheClipDestinationAndBothBitmaps) {
    TestBitmap src(4, 4, 8, 1), dst(6, 6, 8, 1);
    // Values start at 1, so no copied pixel can be mistaken for the empty destination.
    for (int i = 0; i < 16; ++i) src.pixels[i] = static_cast<uint8_t>(i + 1);
    const _rect from = R(-1, 0, 3, 3), to = R(2, 2, 6, 5), clip = R(0, 0, 5, 4);
    CopyBits(&src.bitmap, &dst.bitmap, &from, &to, &clip, 0);
    // Column 2 would come from source column -1; column 6 is off the
    // destination; row 5 is outside the clip.
    EXPECT_EQ(dst.row(2, 0, 5), "000123");
    EXPECT_EQ(dst.row(4, 0, 5), "0009AB");
    EXPECT_EQ(dst.row(5, 0, 5), "000000");
    // Nine pixels arrive: columns 3 to 5 in rows 2 to 4.
    EXPECT_EQ(dst.count(0), 36 - 9);
    // A smaller destination rectangle limits the copy.
    TestBitmap small(6, 6, 8, 1);
    const _rect src2 = R(0, 0, 3, 3), dst2 = R(0, 0, 1, 0);
    // Without a clip rectangle, only the destination rectangle and the bitmaps limit the copy.
    CopyBits(&src.bitmap, &small.bitmap, &src2, &dst2, nullptr, 0);
    EXPECT_EQ(small.row(0, 0, 2), "120");
    EXPECT_EQ(small.count(0), 34);
}

// Source and destination overlap in one bitmap, so a copy in the wrong direction would read pixels
// it has already overwritten. The moves go left, right, up, down and diagonally, partly in modes
// that also depend on the old destination.
TEST(CopyBits, OverlappingCopiesOnOneBitmapAreRight) {
    const struct {
        int dx, dy, mode;
    } moves[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {2, 1, 0}, {-1, -2, 1}, {1, 1, 2}, {0, 2, 3}};
    for (const auto& m : moves) {
        TestBitmap b(8, 8, 8, 1);
        // As 7 is odd, the 64 values stay distinct modulo 256, and a pixel taken from the wrong
        // place is noticed.
        for (int i = 0; i < 64; ++i) b.pixels[i] = static_cast<uint8_t>(i * 7 + 1);
        const std::vector<uint8_t> before = b.pixels;
        const _rect from = R(2, 2, 5, 5), to = R(2 + m.dx, 2 + m.dy, 5 + m.dx, 5 + m.dy);
        CopyBits(&b.bitmap, &b.bitmap, &from, &to, nullptr, static_cast<int16_t>(m.mode));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Goes back from the destination to the source pixel; the target is the source
                // rectangle moved by (dx, dy).
                const int sx = x - m.dx, sy = y - m.dy;
                const bool target = sx >= 2 && sx <= 5 && sy >= 2 && sy <= 5;
                const uint8_t was = before[y * 8 + x];
                const uint8_t src = target ? before[sy * 8 + sx] : 0;
                const uint8_t expected = !target ? was
                                         : m.mode == 0 ? src
                                         : m.mode == 1 ? (was | src)
                                         : m.mode == 2 ? (was ^ src)
                                                       : (was & ~src);
                ASSERT_EQ(b.at(x, y), expected) << m.dx << "," << m.dy << " at " << x << "," << y;
            }
    }
}

TEST(ZoomBits, EachPixelBecomesABlockClippedAndReadBeforeWriting) {
    TestBitmap b(12, 12, 8, 1);
    b.at(0, 0) = 1;
    b.at(1, 0) = 2;
    b.at(0, 1) = 3;
    b.at(1, 1) = 4;
    // Onto itself, overlapping the source: the source is read as it was.
    const _rect from = R(0, 0, 1, 1), to = R(1, 1, 6, 6), clip = R(0, 0, 5, 11);
    // Two pixels spread over six give 3 x 3 blocks, and the clip cuts the right-hand blocks to two
    // columns. The first block overwrites (1, 1), which held 4; that 4 must nevertheless appear in
    // the last block.
    ZoomBits(&b.bitmap, &b.bitmap, &from, &to, &clip, 0);
    EXPECT_EQ(b.row(0, 0, 7), "12000000");
    EXPECT_EQ(b.row(1, 0, 7), "31112200");
    EXPECT_EQ(b.row(3, 0, 7), "01112200");
    EXPECT_EQ(b.row(4, 0, 7), "03334400");
    EXPECT_EQ(b.row(6, 0, 7), "03334400");
    EXPECT_EQ(b.row(7, 0, 7), "00000000");
    // Shrinking samples every other pixel; XOR mode combines.
    TestBitmap src(4, 1, 8, 1), dst(2, 1, 8, 1, 1);
    for (int x = 0; x < 4; ++x) src.at(x, 0) = static_cast<uint8_t>(x + 4);
    const _rect four = R(0, 0, 3, 0), two = R(0, 0, 1, 0);
    // Columns 0 and 2 of the source, 4 and 6, are XORed with the 1 already there, giving 5 and 7.
    ZoomBits(&src.bitmap, &dst.bitmap, &four, &two, nullptr, 2);
    EXPECT_EQ(dst.row(0, 0, 1), "57");
}

TEST(ScrollRect, MovesThePictureAndFillsWhatItLeavesWithTheBackColour) {
    TestBitmap b(6, 8, 8, 1, 9);
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 4; ++x) b.at(x, y) = static_cast<uint8_t>(y);
    TestPort p(b);
    BackColor(0);
    const _rect thumb = R(1, 1, 4, 3);
    // The picture moves from rows 1 to 3 down to rows 3 to 5. Rows 1 and 2 are what it leaves, so
    // they take the back colour 0, and the 9s around it stay.
    ScrollRect(&thumb, 0, 2);
    EXPECT_EQ(b.row(0, 0, 5), "999999");
    EXPECT_EQ(b.row(1, 0, 5), "900009");
    EXPECT_EQ(b.row(2, 0, 5), "900009");
    EXPECT_EQ(b.row(3, 0, 5), "911119");
    EXPECT_EQ(b.row(4, 0, 5), "922229");
    EXPECT_EQ(b.row(5, 0, 5), "933339");
    EXPECT_EQ(b.row(6, 0, 5), "999999");
    // Sideways and up, clipped to the port.
    const _rect clip = R(0, 0, 4, 7);
    ClipRect(&clip);
    const _rect moved = R(1, 3, 4, 5);
    // One to the right and one up. The clip ends at column 4, so the picture's last column is lost
    // and column 5 keeps its 9. Column 1 and row 5 are left behind and filled with 0.
    ScrollRect(&moved, 1, -1);
    EXPECT_EQ(b.row(2, 0, 5), "901119");
    EXPECT_EQ(b.row(3, 0, 5), "902229");
    EXPECT_EQ(b.row(4, 0, 5), "903339");
    EXPECT_EQ(b.row(5, 0, 5), "900009");
}

}  // namespace
