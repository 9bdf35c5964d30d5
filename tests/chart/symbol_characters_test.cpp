// The chart's symbols as characters, shared by the PDF pattern and the OXS
// export.
#include "chart/symbol_characters.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(SymbolCharacters, EverySymbolHasItsOwnPrintableCharacterInTheEmbeddedFont) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
    std::set<char32_t> seen;
    // Symbols run from 0 to 30. The set collects each character met, and insert() answers false in
    // its second part when an earlier symbol already had it.
    for (int glyph = 0; glyph <= 30; ++glyph) {
        const char32_t ch = symbol_character(glyph);
        // FreeType answers index 0 when the face has no glyph for the character, so 0 fails here.
        EXPECT_NE(FT_Get_Char_Index(face, ch), 0u) << "symbol " << glyph;
        EXPECT_GT(ch, U' ') << glyph;
        EXPECT_FALSE(ch >= U'0' && ch <= U'9') << "a digit would read as a number: " << glyph;
        EXPECT_TRUE(seen.insert(ch).second) << "symbol " << glyph << " repeats another's character";
    }
    // Spot checks through code page 437: 0x09, 0x1E, 0x18 and 0xFE.
    EXPECT_EQ(symbol_character(0), U'○');
    EXPECT_EQ(symbol_character(12), U'▲');
    EXPECT_EQ(symbol_character(27), U'↑');
    EXPECT_EQ(symbol_character(18), U'■');
    // A number outside 0 to 30 gives character 0, which to_utf8 turns into an empty string further
    // down.
    EXPECT_EQ(symbol_character(-1), 0u);
    EXPECT_EQ(symbol_character(31), 0u);
    EXPECT_EQ(digit_character(7), U'7');
    EXPECT_EQ(digit_character(10), 0u);
    // U+25A0 takes three bytes: 0xE0 + 2, 0x80 + 0x16, 0x80 + 0x20.
    EXPECT_EQ(to_utf8(U'■'), "\xE2\x96\xA0");
    EXPECT_EQ(to_utf8(U'A'), "A");
    EXPECT_EQ(to_utf8(0), "");
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
