/*
 * Turns a PC Screen Font held in memory into 256 glyphs of equal size in code page 437 order.
 * ParsePsf reads the header into a Layout, checks that the glyph data fits, then builds a
 * character-to-glyph index, from the Unicode table when there is one and from glyph order
 * otherwise. The caller's font is written only after the checks have passed, so a rejected file
 * leaves it unchanged.
 */
#include "psf_font.h"

#include <cstring>
#include <unordered_map>

#include "platform/dos/cp437.h"

namespace kit {
namespace {

// Look-alikes for characters a font may hold under another code point.
struct Alternative {
    uint8_t ch;
    char16_t cp;
};
// Tried only when the font lacks the character's own code point: 0xE1 is looked up as U+03B2 only
// after its code page 437 meaning was not found.
constexpr Alternative kAlternatives[] = {
    {0x00, 0x0020}, {0x10, 0x25B6}, {0x11, 0x25C0}, {0xE1, 0x03B2}, {0xE6, 0x03BC}, {0xEA, 0x2126}, {0xED, 0x2205},
    {0xEE, 0x2208}, {0xF9, 0x00B7}, {0xFA, 0x2219}, {0xFF, 0x0020},
};

constexpr int kMaxWidth = 16, kMaxHeight = 64;

// Reads little-endian whatever the host's byte order. The top byte is widened first, since
// shifting a promoted int by 24 could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

using UnicodeMap = std::unordered_map<char32_t, uint32_t>;

// PSF 1 table: per glyph 16-bit code points up to 0xFFFF; 0xFFFE starts the
// glyph's sequences, which are skipped.
bool ReadTable1(const uint8_t* p, const uint8_t* end, uint32_t glyphs, UnicodeMap& map) {
    for (uint32_t g = 0; g < glyphs; ++g) {
        bool inSequences = false;
        for (;;) {
            // A table that ends before a glyph's 0xFFFF terminator makes the whole file fail.
            if (end - p < 2) return false;
            const char32_t cp = p[0] | p[1] << 8;
            p += 2;
            if (cp == 0xFFFF) break;
            // For code points listed twice, try_emplace keeps the first glyph.
            if (cp == 0xFFFE) inSequences = true;
            else if (!inSequences) map.try_emplace(cp, g);
        }
    }
    return true;
}

// One UTF-8 character; false when malformed.
bool DecodeUtf8(const uint8_t*& p, const uint8_t* end, char32_t& cp) {
    // The caller must have at least one byte left. Lead bytes 0x80 to 0xC1 and 0xF5 upwards are
    // refused.
    const uint8_t lead = *p++;
    int more;
    if (lead < 0x80) cp = lead, more = 0;
    else if (lead >= 0xC2 && lead < 0xE0) cp = lead & 0x1F, more = 1;
    else if (lead >= 0xE0 && lead < 0xF0) cp = lead & 0x0F, more = 2;
    else if (lead >= 0xF0 && lead < 0xF5) cp = lead & 0x07, more = 3;
    else return false;
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i, ++p) {
        if ((*p & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 96 88 gives 0x2, then 0x96, then 0x2588.
        cp = cp << 6 | (*p & 0x3F);
    }
    return cp <= 0x10FFFF;
}

// PSF 2 table: per glyph UTF-8 characters up to 0xFF; 0xFE starts sequences.
bool ReadTable2(const uint8_t* p, const uint8_t* end, uint32_t glyphs, UnicodeMap& map) {
    for (uint32_t g = 0; g < glyphs; ++g) {
        bool inSequences = false;
        for (;;) {
            if (p == end) return false;
            // Neither 0xFF nor 0xFE can occur in UTF-8, so both markers are recognised before
            // decoding.
            if (*p == 0xFF) {
                ++p;
                break;
            }
            if (*p == 0xFE) {
                inSequences = true;
                ++p;
                continue;
            }
            char32_t cp;
            // Characters inside sequences are decoded too, because that is what advances p past
            // them.
            if (!DecodeUtf8(p, end, cp)) return false;
            if (!inSequences) map.try_emplace(cp, g);
        }
    }
    return true;
}

struct Layout {
    uint32_t headerBytes, glyphs, glyphBytes, width, height;
    bool table, version1;
};

bool ReadLayout(const uint8_t* data, size_t size, Layout& l) {
    if (size >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        const uint8_t mode = data[2];
        if (mode & ~7) return false;
        // PSF 1 glyphs are 8 pixels wide, one byte a row, so data[3] is both the glyph size and
        // the height.
        l = {4, (mode & 1) ? 512u : 256u, data[3], 8, data[3], (mode & 6) != 0, true};
        return true;
    }
    if (size >= 32 && Le32(data) == 0x864AB572) {
        const uint32_t version = Le32(data + 4), flags = Le32(data + 12);
        if (version != 0 || (flags & ~1u)) return false;
        l = {Le32(data + 8), Le32(data + 16), Le32(data + 20), Le32(data + 28), Le32(data + 24), (flags & 1) != 0,
             false};
        // The glyph size must equal the height times rows padded to whole bytes: 12 x 24 pixels
        // take 2 bytes a row and 48 a glyph.
        return l.headerBytes >= 32 && l.width >= 1 && l.width <= kMaxWidth &&
               l.glyphBytes == l.height * ((l.width + 7) / 8);
    }
    return false;
}

}  // namespace

bool ParsePsf(const uint8_t* data, size_t size, PsfFont& font) {
    Layout l;
    if (!data || !ReadLayout(data, size, l)) return false;
    if (l.height < 1 || l.height > kMaxHeight || l.glyphs < 1 || l.glyphs > 0x10000) return false;
    // Summed in 64 bits, as a header size near the 32-bit limit would otherwise wrap and pass the
    // size check.
    const uint64_t glyphEnd = uint64_t{l.headerBytes} + uint64_t{l.glyphs} * l.glyphBytes;
    if (glyphEnd > size) return false;
    const uint8_t* glyphData = data + l.headerBytes;

    // Character -> glyph index; -1: none.
    std::array<int64_t, 256> glyphOf;
    glyphOf.fill(-1);
    if (l.table) {
        UnicodeMap map;
        const uint8_t* table = data + glyphEnd;
        const bool ok = l.version1 ? ReadTable1(table, data + size, l.glyphs, map)
                                   : ReadTable2(table, data + size, l.glyphs, map);
        if (!ok) return false;
        for (int ch = 0; ch < 256; ++ch) {
            // Character 0 is the code point 0 here (the text screen shows it as a blank).
            auto it = map.find(ch == 0 ? U'\0' : dos::Cp437ToUnicode(uint8_t(ch)));
            for (const Alternative& alt : kAlternatives)
                if (it == map.end() && alt.ch == ch) it = map.find(alt.cp);
            // With no match even among the look-alikes, the entry stays -1 and the character is
            // marked as not present.
            if (it != map.end()) glyphOf[ch] = it->second;
        }
    } else {
        // A 512-glyph font without a table supplies its first 256 glyphs; a shorter one leaves the
        // upper characters at -1.
        for (uint32_t ch = 0; ch < 256 && ch < l.glyphs; ++ch) glyphOf[ch] = ch;
    }

    font.width = static_cast<int>(l.width);
    font.height = static_cast<int>(l.height);
    font.rowBytes = static_cast<int>((l.width + 7) / 8);
    // The zero fill is what makes characters without a glyph blank, since the loop below skips
    // them.
    font.glyphs.assign(256 * size_t{l.glyphBytes}, 0);
    for (int ch = 0; ch < 256; ++ch) {
        font.present[ch] = glyphOf[ch] >= 0;
        if (font.present[ch])
            std::memcpy(&font.glyphs[ch * size_t{l.glyphBytes}], glyphData + glyphOf[ch] * l.glyphBytes,
                        l.glyphBytes);
    }
    return true;
}

}  // namespace kit
