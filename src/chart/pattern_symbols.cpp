/*
 * Turns glyph numbers into Unicode characters and these into UTF-8 for the chart's writers. 0
 * stands for no character throughout: a glyph out of range gives it, and to_utf8 makes it an empty
 * text.
 */
#include "chart/pattern_symbols.h"

#include "platform/dos/cp437.h"

namespace {

// Sizes the table below and bounds the lookup in symbol_character, so the two change together.
constexpr int kSymbolGlyphs = 31;
constexpr int kDigitGlyphs = 10;

// By symbol glyph: its code page 437 character (see the header).
constexpr uint8_t kSymbolCp437[kSymbolGlyphs] = {
    0x09, 0x5C, 0x2F, 0x06, 0x5E, 0xEF, 0x79, 0x59, 0x05, 0x58, 0x10,
    0x11, 0x1E, 0x1F, 0x7F, 0xB2, 0x3D, 0xBA, 0xFE, 0xC5, 0x04, 0xDB,
    0xB0, 0x07, 0xFA, 0x2B, 0xEC, 0x18, 0x19, 0x1B, 0x1A,
};

}  // namespace

char32_t symbol_character(int glyph) {
    if (glyph < 0 || glyph >= kSymbolGlyphs) return 0;
    return dos::Cp437ToUnicode(kSymbolCp437[glyph]);
}

char32_t digit_character(int glyph) {
    if (glyph < 0 || glyph >= kDigitGlyphs) return 0;
    return U'0' + static_cast<char32_t>(glyph);
}

std::string to_utf8(char32_t ch) {
    std::string out;
    // Six bits of ch under the mark 10xxxxxx, taken from the top down. U+20AC becomes E2, then 82
    // (shift 6), then AC (shift 0).
    auto continuation = [&](int shift) { out += static_cast<char>(0x80 | ((ch >> shift) & 0x3F)); };
    if (ch == 0) return out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        continuation(0);
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        continuation(6);
        continuation(0);
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        continuation(12);
        continuation(6);
        continuation(0);
    }
    return out;
}
