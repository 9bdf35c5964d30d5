// The characters that stand for the chart's glyphs where the chart is
// written as text (the PDF pattern, the OXS export), so that a reader of the
// file finds them as text and one symbol is the same character in both.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The character of symbol glyph 0 to 30 of the symbol font; 0 for any other
// glyph (no symbol). No two glyphs share a character, and none is a digit
// (a digit in an exchange file reads as a number). Each glyph takes the code page 437 character nearest its
// shape, shown in Unicode. Exact or near: 0 ○, 1 \, 2 /, 9 X, 12 ▲, 13 ▼,
// 14 ⌂, 16 =, 17 ║, 19 ┼, 21 █, 23 •, 24 ·, 25 +, 27 ↑, 28 ↓, 29 ←, 30 →.
// Code page 437 has no such shape for the rest, which take these stand-ins:
// 3 ♠ and 8 ♣ (the two tridents), 4 ^ and 5 ∩ (the forked ones), 6 y and
// 7 Y (the forked ones upside down), 10 ► and 11 ◄ (the corner triangles),
// 15 ▓ (the bow tie), 18 ■ (the outlined square), 20 ♦ (the outlined
// diamond), 22 ░ (the three dots), 26 ∞ (the two lobes). DejaVu Sans has a
// glyph for every one of them.
char32_t symbol_character(int glyph);

// The character of digit glyph 0 to 9 ('0' to '9'); 0 for any other.
char32_t digit_character(int glyph);

// The UTF-8 form of ch; empty for 0.
std::string to_utf8(char32_t ch);

// The well-formed UTF-8 sequence at text[i] (i < text.size()): its length
// in bytes and its character; length 0 for a stray, overlong, cut-off or
// surrogate sequence or one past U+10FFFF.
struct Utf8Sequence {
    size_t length;
    char32_t character;
};
Utf8Sequence utf8_sequence(std::string_view text, size_t i);

// The text with every byte that is not part of a well-formed UTF-8 sequence
// replaced by '?' (a file name in another encoding, say), since the font
// engine refuses the whole text otherwise.
std::string valid_utf8(std::string_view text);
