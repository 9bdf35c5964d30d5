/*
 * Tests text drawing and font loading by painting into small bitmaps and comparing pixels. Builder
 * functions assemble PSF 1 and PSF 2 files in memory whose glyph bytes carry the glyph's number,
 * so a test can tell which glyph a character was mapped to. Drawing tests create a bitmap, then a
 * port on it, then set pen, mode and alignment, since the drawing calls act on the current port.
 * The last test feeds damaged files to SetFont and to the parser below it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/test_bitmap.h"
#include "platform/graphics/display_modes.h"
#include "platform/graphics/psf_font.h"

namespace {

// Appends the low byte first, as PSF 2 headers are little-endian: 32 becomes 20 00 00 00.
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A PSF 2 font of `count` glyphs of w x h; glyph g has every row = g (first byte).
std::vector<uint8_t> Psf2(int w, int h, uint32_t count, const std::vector<uint8_t>& table = {}) {
    // Rows are padded to whole bytes, so a 12-pixel row takes 2.
    const int rowBytes = (w + 7) / 8;
    std::vector<uint8_t> f = {0x72, 0xB5, 0x4A, 0x86};
    // Seven 32-bit fields follow the magic: version, header size, flags, glyph count, glyph size,
    // height and width. That makes 32 bytes, with the header size at offset 8, the count at 16 and
    // the glyph size at 20, which the corruption test overwrites.
    Put32(f, 0);
    Put32(f, 32);
    Put32(f, table.empty() ? 0 : 1);
    Put32(f, count);
    Put32(f, h * rowBytes);
    Put32(f, h);
    Put32(f, w);
    for (uint32_t g = 0; g < count; ++g)
        for (int i = 0; i < h * rowBytes; ++i) f.push_back(i % rowBytes == 0 ? static_cast<uint8_t>(g) : 0xFF);
    f.insert(f.end(), table.begin(), table.end());
    return f;
}

// PSF 1 has a 4-byte header and always one byte per row. Mode bit 0 selects 512 glyphs instead of
// 256. Glyph numbers are cut to a byte, so glyph 300 has rows of 44.
std::vector<uint8_t> Psf1(int h, uint8_t mode, const std::vector<uint8_t>& table = {}) {
    std::vector<uint8_t> f = {0x36, 0x04, mode, static_cast<uint8_t>(h)};
    const int count = (mode & 1) ? 512 : 256;
    for (int g = 0; g < count; ++g)
        for (int i = 0; i < h; ++i) f.push_back(static_cast<uint8_t>(g));
    f.insert(f.end(), table.begin(), table.end());
    return f;
}

// A PSF 2 table for two glyphs: glyph 0 is "A" and "─" (U+2500, UTF-8
// E2 94 80), glyph 1 is "B" plus a sequence.
const std::vector<uint8_t> kTable2 = {'A', 0xE2, 0x94, 0x80, 0xFF, 'B', 0xFE, 'B', 0xCC, 0x81, 0xFF};

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentDisplayMode(FindDisplayMode(0x232)); }
    void TearDown() override { SetCurrentDisplayMode(nullptr); }
};

// Returns a copy of the character's glyph, so the bytes can still be compared after the port
// changes its font.
std::vector<uint8_t> Glyph(const fontRcd* font, uint8_t ch) {
    const uint8_t* g = font->glyphs + ch * font->glyphBytes;
    return std::vector<uint8_t>(g, g + font->glyphBytes);
}

TEST_F(TextTest, BuiltinFontIsEightByEightOnEveryDisplayAndHoldsCodePage437) {
    const fontRcd* font = BuiltinFont();
    EXPECT_EQ(font->chWidth, 8);
    EXPECT_EQ(font->chHeight, 8);
    SetCurrentDisplayMode(FindDisplayMode(0x234));  // 320 x 200
    // Compares pointers: the mode change must yield the very same font, not an equal one.
    EXPECT_EQ(BuiltinFont(), font);
    SetCurrentDisplayMode(FindDisplayMode(0x232));

    const std::vector<uint8_t> dash = Glyph(font, 0xC4), bar = Glyph(font, 0xB3), space = Glyph(font, ' ');
    EXPECT_NE(std::find(dash.begin(), dash.end(), 0xFF), dash.end()) << "\\xC4 is a horizontal line";
    for (uint8_t row : bar) EXPECT_EQ(row, bar[0]) << "\\xB3 is a vertical line";
    EXPECT_NE(bar[0], 0);
    const std::vector<uint8_t> doubled = Glyph(font, 0xCD);
    EXPECT_EQ(std::count(doubled.begin(), doubled.end(), 0xFF), 2) << "\xCD is a double line";
    EXPECT_EQ(space, std::vector<uint8_t>(8, 0));
    EXPECT_NE(Glyph(font, 'A'), space);
    EXPECT_NE(Glyph(font, 'A'), Glyph(font, 'B'));
    EXPECT_NE(Glyph(font, 0x10), space) << "the right-pointing triangle";
    EXPECT_EQ(Glyph(font, 0xDB), std::vector<uint8_t>(8, 0xFF)) << "the full block";
}

TEST_F(TextTest, ReplaceModePaintsTheCellAndOverwritesEarlierText) {
    TestBitmap b(80, 30, 1, 4, 5);
    TestPort p(b);
    PenColor(15);
    BackColor(1);
    MoveTo(10, 20);
    DrawString("A");
    const fontRcd* font = PortFont(CurrentPort());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            // The pen's y is the bottom row of the 8-row cell, so y 20 covers rows 13 to 20, and x
            // 10 covers columns 10 to 17.
            const bool inCell = x >= 10 && x < 18 && y >= 13 && y <= 20;
            // The top bit is the leftmost pixel: column 10 tests 0x80 and column 17 tests 0x01.
            const bool ink = inCell && (font->glyphs['A' * 8 + (y - 13)] & (0x80 >> (x - 10)));
            ASSERT_EQ(b.at(x, y), !inCell ? 5 : ink ? 15 : 1) << x << "," << y;
        }
    EXPECT_EQ(CurrentPort()->pnLoc.X, 18) << "the pen moves along";

    // A progress line drawn over the last one reads as if drawn alone.
    TestBitmap over(80, 20), fresh(80, 20);
    {
        TestPort q(over);
        MoveTo(0, 15);
        DrawString("Row 128");
        MoveTo(0, 15);
        // The spaces have to paint too: two of them cover the old 1 and 2, and the 3 replaces the
        // 8.
        DrawString("Row   3");
    }
    {
        TestPort q(fresh);
        MoveTo(0, 15);
        DrawString("Row   3");
    }
    EXPECT_EQ(over.pixels, fresh.pixels);
}

TEST_F(TextTest, OtherModesTouchOnlyInk) {
    TestBitmap b(16, 8, 1, 4, 0x6);
    TestPort p(b);
    // This mode ORs the pen into the bitmap: 6 | 9 gives F under the ink, and the paper pixels
    // keep their 6.
    RasterOp(1);
    PenColor(0x9);
    BackColor(0);
    TextAlign(0, 0);
    MoveTo(0, 0);
    DrawString("\xDB-");  // a full block, then a dash
    EXPECT_EQ(b.row(0, 0, 7), "FFFFFFFF");
    EXPECT_EQ(b.row(0, 8, 15), "66666666");
    int dashInk = 0;
    for (uint8_t row : Glyph(PortFont(CurrentPort()), '-')) dashInk += __builtin_popcount(row);
    EXPECT_GT(dashInk, 0);
    // The block inks all 64 pixels of its cell, and the dash adds its own count; the rest of the
    // 128 pixels must be untouched.
    EXPECT_EQ(b.count(0xF), 8 * 8 + dashInk);
    EXPECT_EQ(b.count(0x6), 8 * 8 - dashInk);
    // This mode XORs, so drawing the same block again with pen 9 turns F back into 6.
    RasterOp(2);
    MoveTo(0, 0);
    DrawChar('\xDB');
    EXPECT_EQ(b.row(7, 0, 7), "66666666");
}

TEST_F(TextTest, AlignmentPlacesTheCell) {
    const struct {
        int h, v, left, top;
    } cases[] = {
        {0, 1, 40, 13},  // left, y is the cell's bottom row
        {1, 1, 32, 13},  // centred on x
        {2, 1, 24, 13},  // right: the text ends at x
        {0, 0, 40, 20}, // top
    };
    for (const auto& c : cases) {
        TestBitmap b(80, 40, 1, 4);
        TestPort p(b);
        TextAlign(static_cast<int16_t>(c.h), static_cast<int16_t>(c.v));
        MoveTo(40, 20);
        DrawString("\xDB\xDB");
        EXPECT_EQ(b.at(c.left, c.top), 15) << c.h << "," << c.v;
        EXPECT_EQ(b.at(c.left + 15, c.top + 7), 15) << c.h << "," << c.v;
        // Two blocks fill 16 by 8 pixels. The corner checks fix the position, and the exact count
        // shows that nothing was painted elsewhere or cut off.
        EXPECT_EQ(b.count(15), 16 * 8) << c.h << "," << c.v;
    }
    // Baseline: the bottom of "H" sits on y.
    TestBitmap b(20, 40, 1, 4);
    TestPort p(b);
    TextAlign(0, 2);
    MoveTo(0, 20);
    DrawString("H");
    int lowest = -1;
    for (int y = 0; y < 40; ++y)
        if (b.row(y, 0, 7) != "00000000") lowest = y;
    EXPECT_EQ(lowest, 20);
}

TEST_F(TextTest, WidthsAndPenInVirtualCoordinates) {
    TestBitmap b(640, 480);
    TestPort p(b);
    EXPECT_EQ(StringWidth("Hello"), 40);
    EXPECT_EQ(CharWidth('x'), 8);
    const _rect v{0, 0, 1000, 1000};
    VirtualRect(&v);
    // 64 pixels scale to 64 * 1000 / 639, about 100.2, which comes out as 100. The pen therefore
    // moves from 500 to 600.
    EXPECT_EQ(StringWidth("12345678"), 100);  // 64 of 639 pixels
    MoveTo(500, 500);
    DrawString("12345678");
    EXPECT_EQ(CurrentPort()->pnLoc.X, 600);
    SetLocal();
}

TEST_F(TextTest, BoldWidensTheInkInsideTheCell) {
    TestBitmap normal(8, 14), bold(8, 14);
    {
        TestPort p(normal);
        TextAlign(0, 0);
        DrawChar('l');
    }
    {
        TestPort p(bold);
        TextAlign(0, 0);
        TextFace(1);
        DrawChar('l');
    }
    EXPECT_GT(bold.count(15), normal.count(15));
    // Bold may only add ink: each pixel set in the normal glyph must stay set.
    for (size_t i = 0; i < normal.pixels.size(); ++i)
        if (normal.pixels[i] == 15) {
            EXPECT_EQ(bold.pixels[i], 15);
        }
}

TEST_F(TextTest, SetFontReadsBothPsfVersions) {
    TestBitmap b(40, 20);
    TestPort p(b);
    const std::vector<uint8_t> v1 = Psf1(10, 0);
    ASSERT_EQ(SetFont(v1.data(), static_cast<int32_t>(v1.size())), 0);
    EXPECT_EQ(PortFont(CurrentPort())->chHeight, 10);
    EXPECT_EQ(Glyph(PortFont(CurrentPort()), 'A')[0], 'A') << "no table: glyph i is character i";

    // A 12-pixel-wide PSF 2 font mapped through its Unicode table.
    const std::vector<uint8_t> v2 = Psf2(12, 6, 2, kTable2);
    ASSERT_EQ(SetFont(v2.data(), static_cast<int32_t>(v2.size())), 0);
    const fontRcd* font = PortFont(CurrentPort());
    EXPECT_EQ(font->chWidth, 12);
    EXPECT_EQ(font->rowBytes, 2);
    EXPECT_EQ(Glyph(font, 0xC4)[0], 0) << "\\xC4 is U+2500: glyph 0";
    EXPECT_EQ(Glyph(font, 'B')[0], 1);
    EXPECT_EQ(Glyph(font, 'C'), std::vector<uint8_t>(12, 0)) << "unmapped: blank";
    TextAlign(0, 0);
    MoveTo(0, 0);
    DrawChar('A');  // glyph 0: rows 00 FF, the right four pixels of 12
    // Only the top four bits of the second byte belong to the glyph. The low four are padding, so
    // columns 12 and 13 stay 0 although the byte is FF.
    EXPECT_EQ(b.row(0, 0, 13), "00000000FFFF00");
    EXPECT_EQ(CurrentPort()->pnLoc.X, 12);

    // The same file again finds the same font; null returns to the built-in one.
    const std::vector<uint8_t> copy = v2;
    // The copy has the same bytes at another address, so finding the same font shows that fonts
    // are matched by content.
    SetFont(copy.data(), static_cast<int32_t>(copy.size()));
    EXPECT_EQ(PortFont(CurrentPort()), font);
    EXPECT_EQ(SetFont(nullptr), 0);
    EXPECT_EQ(PortFont(CurrentPort()), BuiltinFont());

    // A PSF 1 file with a 512-glyph table.
    std::vector<uint8_t> table1;
    // Each glyph's list ends with FF FF, even an empty one. Glyph 300 alone lists a character,
    // stored low byte first.
    for (int g = 0; g < 512; ++g) {
        if (g == 300) table1.insert(table1.end(), {0x00, 0x25});  // U+2500
        table1.insert(table1.end(), {0xFF, 0xFF});
    }
    const std::vector<uint8_t> v1t = Psf1(8, 3, table1);
    ASSERT_EQ(SetFont(v1t.data(), static_cast<int32_t>(v1t.size())), 0);
    EXPECT_EQ(Glyph(PortFont(CurrentPort()), 0xC4)[0], 300 & 0xFF);
}

// A refused file must return -1 and leave the port's font as it was. The empty case is different:
// it passes null, which selects the built-in font and returns 0.
TEST_F(TextTest, CorruptFontFilesAreRefused) {
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({});
    bad.push_back({0x36, 0x04});
    bad.push_back(Psf1(0, 0));
    bad.push_back(Psf1(8, 0x08));                  // unknown mode bit
    bad.push_back(Psf1(8, 2, {'A', 0}));           // table without its ends
    std::vector<uint8_t> f = Psf2(8, 8, 2);
    f[0] = 0x73;
    bad.push_back(f);                              // bad magic
    f = Psf2(8, 8, 2);
    // An 8 by 8 glyph takes 8 bytes, so 9 contradicts the height and width fields.
    f[20] = 9;
    bad.push_back(f);                              // glyph size not height x row bytes
    bad.push_back(Psf2(17, 8, 2));                 // too wide
    bad.push_back(Psf2(8, 8, 2, {'A', 0xFF}));     // table ends after one of two glyphs
    bad.push_back(Psf2(8, 8, 2, {0xC0, 0x80, 0xFF, 0xFF}));  // overlong UTF-8
    bad.push_back(Psf2(8, 8, 2, {0xE2, 0x94}));    // cut in a character
    f = Psf2(8, 8, 2);
    // Times 8 bytes per glyph, this count wraps around in 32 bits, so a size check done in that
    // width could be fooled.
    f[16] = f[17] = f[18] = f[19] = 0xFF;          // 4 billion glyphs
    bad.push_back(f);
    f = Psf2(8, 8, 2);
    // Claims a header of 240 bytes in a file of 48.
    f[8] = 0xF0;                                   // header larger than the file
    bad.push_back(f);

    TestBitmap b(8, 8);
    TestPort p(b);
    const fontRcd* before = PortFont(CurrentPort());
    for (size_t i = 0; i < bad.size(); ++i) {
        // An exact-size heap copy, so that any read past the end is caught.
        std::vector<uint8_t> exact(bad[i]);
        EXPECT_EQ(SetFont(exact.empty() ? nullptr : exact.data(), static_cast<int32_t>(exact.size())),
                  exact.empty() ? 0 : -1)
            << "case " << i;
        EXPECT_EQ(PortFont(CurrentPort()), before) << "case " << i;
    }
    const std::vector<uint8_t> good = Psf2(8, 8, 2, kTable2);
    EXPECT_EQ(SetFont(good.data()), -1) << "no size: cannot be checked";
    // The whole file is 32 header, 16 glyph and 11 table bytes, and its last byte ends the second
    // glyph's list, so each shorter cut is incomplete. Calling the parser directly keeps SetFont's
    // handling of null out of the result.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        kit::PsfFont font;
        EXPECT_FALSE(kit::ParsePsf(cut.data(), cut.size(), font)) << "cut to " << n << " bytes";
    }
}

}  // namespace
