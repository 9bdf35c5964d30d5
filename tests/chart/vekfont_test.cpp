/*
 * Checks that glyph images are turned into the right pixel strips and that single glyphs are drawn
 * from those strips at a port's pen. A fixture builds the digit and symbol strips before each of
 * its tests and frees them afterwards. The drawing tests set up a small memory port, place its
 * pen, call print_char and read rows back as text. Another test makes allocations fail one after
 * the other while a strip is built. The last test needs no strip: it compares the characters of
 * the starting symbol map.
 */
#include "chart/vekfont.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <set>
#include <utility>
#include <vector>

#include "chart/symbol_characters.h"
#include "model/chart_colors.h"
#include "support/failing_allocator.h"
#include "support/screen_session.h"
#include "toolkit/local_bits.h"

namespace {

// The strips as they must come out, row by row across all the glyphs.
const char* const kDigitRows[] = {
    "###.#.#######.################",
    "#.###...#..##.##..#....##.##.#",
    "#.#.#.###.###########.#.######",
    "#.#.#.#....#..#..##.#.#.#.#..#",
    "############..#######.#.######",
};
// Each glyph is 5 characters wide, so glyph g stands in columns 5g to 5g + 4 of every row: glyph 0
// opens with ".###.", glyph 1 with "#....".
const char* const kSymbolRows[] = {
    ".###.#........#..#..#........##...##...#..#..#...##........#.....#####..#..#...#......#.#.#####..#....#...####..#........................#....#....#....#..",
    "#...#.#......#...#...#......#..#.#..#.#.#.#.#.#.#.##......##..#..#####.#.#.##.#######.#.#.#...#..#...#.#..####......###........#...#.#..###...#...#......#.",
    "#...#..#....#...###...#....#....#....#...###...#..###....###.###..###.#...######......#.#.#...#######...#.####.....#####......###.##.###.#.##.#.###########",
    ".###....#..#...#.#.#.#.#..#.#..#......#...#...#.#.####..#########..#..#...###.#######.#.#.#...#..#...#.#..#####...######..#....#..##.##..#...###..#......#.",
    ".........##......#..#...##...##........#..#..#...################.....######...#......#.#.#####..#....#.............###............#.#...#....#....#....#..",
};

// The strips are built once the screen session is up and freed before it goes down, the reverse of
// the order in SetUp.
class GlyphFonts : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(image_to_bitmap(&numbers_image, &numbers_font), 0);
        ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
    }
    void TearDown() override {
        free_localbits(&numbers_font.bitmap);
        free_localbits(&symbols_font.bitmap);
        ScreenSession::TearDown();
    }
};

// last_glyph is an index, so the strip is one glyph wider than last_glyph times glyph_w: ten
// digits of 3 pixels make 30 columns. The size is asserted before any pixel is read, which keeps
// the loops inside the bitmap. A failed ASSERT leaves only this helper, and the caller goes on to
// its next font.
void expect_strip(const Vekfont& font, const char* const (&rows)[5]) {
    ASSERT_NE(font.bitmap, nullptr);
    const int width = (font.last_glyph + 1) * font.glyph_w;
    ASSERT_EQ(font.bitmap->pixWidth, width);
    ASSERT_EQ(font.bitmap->pixHeight, font.glyph_h);
    for (int y = 0; y < font.glyph_h; ++y) {
        std::string drawn;
        for (int x = 0; x < width; ++x) {
            const uint8_t pixel = font.bitmap->rowTable[0][y][x];
            EXPECT_TRUE(pixel == 0 || pixel == 15) << "pixel " << x << "," << y << " is " << int(pixel);
            drawn += pixel == 15 ? '#' : '.';
        }
        EXPECT_EQ(drawn, rows[y]) << font.name << " row " << y;
    }
}

TEST_F(GlyphFonts, StripsMatchTheGlyphTablesPixelForPixel) {
    expect_strip(numbers_font, kDigitRows);
    expect_strip(symbols_font, kSymbolRows);
}

TEST_F(GlyphFonts, BuildingLeavesTheCurrentPortCurrent) {
    _metaPort* before = CurrentPort();
    _bitmap* extra = nullptr;
    // The copy starts with the same strip pointer as numbers_font. Building gives it a strip of
    // its own, which this test must free, while TearDown frees the fixture's.
    Vekfont copy = numbers_font;
    ASSERT_EQ(image_to_bitmap(&numbers_image, &copy), 0);
    extra = copy.bitmap;
    EXPECT_EQ(CurrentPort(), before);
    EXPECT_NE(extra, numbers_font.bitmap);
    free_localbits(&extra);
}

TEST_F(GlyphFonts, NoMemoryForTheStripFailsAndKeepsNothing) {
    Vekfont font = symbols_font;
    // Without the fixture's strip in the copy, a pointer left behind by a failed build shows up as
    // not null.
    font.bitmap = nullptr;
    _metaPort* before = CurrentPort();
    // Each round lets the build get one allocation further before memory runs out. The loop has no
    // fixed end because the number of allocations isn't known here.
    for (int fail_at = 0;; ++fail_at) {
        // Only the port's shortage is reported, on a panel that waits for a click.
        if (fail_at == 0) support::script("wait 10\nclick 5 5\n");
        FailingAllocator allocator(fail_at);
        const uint8_t status = image_to_bitmap(&symbols_image, &font);
        // No failure was met, so every allocation of the build has had its turn. This round must
        // succeed, and its strip is freed before the live count is taken.
        if (!allocator.failed()) {
            EXPECT_EQ(status, 0);
            free_localbits(&font.bitmap);
            EXPECT_EQ(allocator.live(), 0u);
            break;
        }
        EXPECT_EQ(status, 1) << "allocation " << fail_at;
        EXPECT_EQ(font.bitmap, nullptr);
        EXPECT_EQ(allocator.live(), 0u) << "allocation " << fail_at;
        EXPECT_EQ(CurrentPort(), before);
    }
}

// A memory port filled with one colour, the pen at (x, y).
class GlyphPort {
public:
    // Painting works on the current port, so the new one is made current for the fill. The
    // previous port is fetched before activate_new_port and put back at the end.
    GlyphPort(int16_t w, int16_t h, int32_t colour) {
        GetPort(&previous_);
        port_ = activate_new_port();
        init_port_bitmap(port_, w, h);
        SetPort(port_);
        PenColor(colour);
        PaintRect(&port_->portRect);
        SetPort(previous_);
    }
    // The bitmap goes first because it is reached through the port.
    ~GlyphPort() {
        free_localbits(&port_->portBMap);
        free_port(port_);
    }
    _metaPort* port() { return port_; }
    // Sets the pen of this port and then restores the previous one, so print_char has to draw into
    // the port it is given, not the current one.
    void pen(int16_t x, int16_t y, int16_t mode) {
        SetPort(port_);
        MoveTo(x, y);
        PenMode(mode);
        SetPort(previous_);
    }
    // Both ends are included. Each pixel becomes one character, with letters from 10 up: colour 4
    // reads '4' and 15 reads 'f'.
    std::string row(int y, int from, int to) const {
        std::string text;
        for (int x = from; x <= to; ++x) {
            const uint8_t p = port_->portBMap->rowTable[0][y][x];
            text += p < 10 ? char('0' + p) : char('a' + p - 10);
        }
        return text;
    }

private:
    _metaPort* previous_ = nullptr;
    _metaPort* port_ = nullptr;
};

TEST_F(GlyphFonts, OrModeInksInWhiteAndAndNotModeInBlack) {
    // Digit 7: "###" "..#" ".#." ".#." ".#." drawn with its bottom-left at (2, 6).
    GlyphPort white_ink(8, 8, 4);
    // Or-ing ink 15 into background 4 gives 15. The glyph is 3 by 5, so it covers columns 2 to 4
    // and rows 2 to 6, and its blank pixels keep the 4.
    white_ink.pen(2, 6, 1);
    print_char(7, white_ink.port(), &numbers_font);
    EXPECT_EQ(white_ink.row(1, 0, 6), "4444444");
    EXPECT_EQ(white_ink.row(2, 0, 6), "44fff44");
    EXPECT_EQ(white_ink.row(3, 0, 6), "4444f44");
    EXPECT_EQ(white_ink.row(6, 0, 6), "444f444");
    EXPECT_EQ(white_ink.row(7, 0, 6), "4444444");

    GlyphPort black_ink(8, 8, 4);
    // Here the ink clears bits: 4 and not 15 is 0, while blank pixels again stay 4.
    black_ink.pen(2, 6, 3);
    print_char(7, black_ink.port(), &numbers_font);
    EXPECT_EQ(black_ink.row(2, 0, 6), "4400044");
    EXPECT_EQ(black_ink.row(4, 0, 6), "4440444");
}

// A digit moves the pen 3 + 1 pixels, from 0 to 4, and a symbol 5 + 1, from 4 to 10. The height
// stays at 6.
TEST_F(GlyphFonts, PenAdvancesByGlyphWidthPlusOne) {
    GlyphPort port(64, 8, 0);
    port.pen(0, 6, 1);
    print_char(1, port.port(), &numbers_font);
    EXPECT_EQ(port.port()->pnLoc.X, 4);
    print_char(30, port.port(), &symbols_font);
    EXPECT_EQ(port.port()->pnLoc.X, 10);
    EXPECT_EQ(port.port()->pnLoc.Y, 6);
    // Symbol 30 ("..#.." "...#." "#####" ...) starts at x = 4.
    EXPECT_EQ(port.row(4, 4, 8), "ffff" "f");
}

TEST_F(GlyphFonts, GlyphsOutsideTheFontDrawNothingAndKeepThePen) {
    // 31 and 10 are the first numbers past the last symbol and the last digit.
    struct Case {
        int16_t glyph;
        Vekfont* font;
    } cases[] = {{-1, &symbols_font}, {31, &symbols_font}, {10, &numbers_font},
                 {-1, &numbers_font}, {0, nullptr}};
    for (const Case& c : cases) {
        GlyphPort port(16, 8, 0);
        port.pen(3, 6, 0);
        print_char(c.glyph, port.port(), c.font);
        EXPECT_EQ(port.port()->pnLoc.X, 3) << c.glyph;
        for (int y = 0; y < 8; ++y) EXPECT_EQ(port.row(y, 0, 15), std::string(16, '0')) << c.glyph;
    }
    print_char(0, nullptr, &symbols_font);  // a null port is refused as well
}

// With its bottom-left at (2, 3), the digit would cover columns 2 to 4 and rows -1 to 3. Its top
// row and right column fall outside the 4 by 4 port, so row 0 shows the start of the glyph's
// second row, "#.#".
TEST_F(GlyphFonts, GlyphIsClippedToThePort) {
    GlyphPort port(4, 4, 0);
    port.pen(2, 3, 0);
    print_char(8, port.port(), &numbers_font);  // "###" "#.#" "###" "#.#" "###"
    EXPECT_EQ(port.row(0, 0, 3), "00f0");
    EXPECT_EQ(port.row(3, 0, 3), "00ff");
}

// The 20 kept colours start with 20 different glyphs whose pattern
// characters never differ only by case or by size, and every glyph of the
// font is somewhere in the map.
TEST(SymbolMap, StartsWithShapesThatNeverDifferOnlyByCaseOrSize) {
    // Characters of the symbols that are one shape in two sizes.
    const std::vector<std::pair<char32_t, char32_t>> sizes = {
        {U'\u25A0', U'\u2588'}, {U'\u2022', U'\u00B7'}, {U'+', U'\u253C'}};
    std::set<int> glyphs;
    for (int k = 0; k < kMaxKeptColors; ++k) {
        const char32_t a = symbol_character(symbol_map[k]);
        ASSERT_NE(a, 0u) << k;
        EXPECT_TRUE(glyphs.insert(symbol_map[k]).second) << "glyph " << int{symbol_map[k]} << " twice";
        // Comparing with the earlier colours only still meets every pair once.
        for (int j = 0; j < k; ++j) {
            const char32_t b = symbol_character(symbol_map[j]);
            EXPECT_NE(std::towlower(static_cast<wint_t>(a)), std::towlower(static_cast<wint_t>(b))) << k << " " << j;
            // Either colour of the pair may hold the smaller shape, so both orders are tried.
            for (const auto& [small, large] : sizes)
                EXPECT_FALSE((a == small && b == large) || (a == large && b == small)) << k << " " << j;
        }
    }
    // Here the whole map counts, not just its first kMaxKeptColors entries, and repeats are
    // allowed.
    std::set<int> all(symbol_map, symbol_map + kSymbolMapSize);
    for (int g = 0; g <= symbols_font.last_glyph; ++g) EXPECT_TRUE(all.count(g)) << g;
}

}  // namespace
