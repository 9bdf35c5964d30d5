#include "psf_font.h"

#include <cstring>
#include <unordered_map>

namespace kit {
namespace {

constexpr char16_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Look-alikes for characters a font may hold under another code point.
struct Alternative {
    uint8_t ch;
    char16_t cp;
};
constexpr Alternative kAlternatives[] = {
    {0x00, 0x0020}, {0x10, 0x25B6}, {0x11, 0x25C0}, {0xE1, 0x03B2}, {0xE6, 0x03BC}, {0xEA, 0x2126}, {0xED, 0x2205},
    {0xEE, 0x2208}, {0xF9, 0x00B7}, {0xFA, 0x2219}, {0xFF, 0x0020},
};

constexpr int kMaxWidth = 16, kMaxHeight = 64;

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

using UnicodeMap = std::unordered_map<char32_t, uint32_t>;

// PSF 1 table: per glyph 16-bit code points up to 0xFFFF; 0xFFFE starts the
// glyph's sequences, which are skipped.
bool ReadTable1(const uint8_t* p, const uint8_t* end, uint32_t glyphs, UnicodeMap& map) {
    for (uint32_t g = 0; g < glyphs; ++g) {
        bool inSequences = false;
        for (;;) {
            if (end - p < 2) return false;
            const char32_t cp = p[0] | p[1] << 8;
            p += 2;
            if (cp == 0xFFFF) break;
            if (cp == 0xFFFE) inSequences = true;
            else if (!inSequences) map.try_emplace(cp, g);
        }
    }
    return true;
}

// One UTF-8 character; false when malformed.
bool DecodeUtf8(const uint8_t*& p, const uint8_t* end, char32_t& cp) {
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
        l = {4, (mode & 1) ? 512u : 256u, data[3], 8, data[3], (mode & 6) != 0, true};
        return true;
    }
    if (size >= 32 && Le32(data) == 0x864AB572) {
        const uint32_t version = Le32(data + 4), flags = Le32(data + 12);
        if (version != 0 || (flags & ~1u)) return false;
        l = {Le32(data + 8), Le32(data + 16), Le32(data + 20), Le32(data + 28), Le32(data + 24), (flags & 1) != 0,
             false};
        return l.headerBytes >= 32 && l.width >= 1 && l.width <= kMaxWidth &&
               l.glyphBytes == l.height * ((l.width + 7) / 8);
    }
    return false;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) { return kCp437[ch]; }

bool ParsePsf(const uint8_t* data, size_t size, PsfFont& font) {
    Layout l;
    if (!data || !ReadLayout(data, size, l)) return false;
    if (l.height < 1 || l.height > kMaxHeight || l.glyphs < 1 || l.glyphs > 0x10000) return false;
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
            auto it = map.find(kCp437[ch]);
            for (const Alternative& alt : kAlternatives)
                if (it == map.end() && alt.ch == ch) it = map.find(alt.cp);
            if (it != map.end()) glyphOf[ch] = it->second;
        }
    } else {
        for (uint32_t ch = 0; ch < 256 && ch < l.glyphs; ++ch) glyphOf[ch] = ch;
    }

    font.width = static_cast<int>(l.width);
    font.height = static_cast<int>(l.height);
    font.rowBytes = static_cast<int>((l.width + 7) / 8);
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
