/*
 * Turns glyph numbers into characters and characters into UTF-8, and checks UTF-8 that comes from
 * outside. The glyph lookups answer 0 for a number out of range, which to_utf8 turns into an empty
 * string, so the two can be chained without a test. valid_utf8 walks a text by the lengths
 * utf8_sequence reports.
 */
#include "chart/symbol_characters.h"

#include "platform/dos/cp437.h"

namespace {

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
    // Appends six bits of ch as one continuation byte, so calls must run from the highest shift
    // down to 0.
    auto continuation = [&](int shift) { out += static_cast<char>(0x80 | ((ch >> shift) & 0x3F)); };
    if (ch == 0) return out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        continuation(0);
    } else if (ch < 0x10000) {
        // U+2588 gives 0xE2 here, then 0x96 and 0x88.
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

Utf8Sequence utf8_sequence(std::string_view text, size_t i) {
    constexpr Utf8Sequence kNone{0, 0};
    const auto byte = [&](size_t j) { return static_cast<uint8_t>(text[j]); };
    const uint8_t lead = byte(i);
    if (lead < 0x80) return {1, lead};
    size_t length;
    // least is the smallest character that needs this length; 0xC0 0x80 decodes to 0, below 0x80,
    // and is refused as overlong.
    char32_t ch, least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, ch = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, ch = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, ch = lead & 0x07, least = 0x10000;
    } else {
        return kNone;
    }
    // Tested before the loop so that byte(j) stays inside the text.
    if (i + length > text.size()) return kNone;
    for (size_t j = i + 1; j < i + length; ++j) {
        if ((byte(j) & 0xC0) != 0x80) return kNone;
        ch = ch << 6 | (byte(j) & 0x3F);
    }
    const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
    return ch < least || ch > 0x10FFFF || surrogate ? kNone : Utf8Sequence{length, ch};
}

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = utf8_sequence(text, i).length;
        if (length == 0) {
            out += '?';
            // Only one byte is skipped, so a good character after a broken lead survives: 0xE2
            // followed by A becomes ?A.
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}
