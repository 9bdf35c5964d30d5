#include "chart/vekfont.h"
#include "platform/graphics/kit.h"
#include "toolkit/local_bits.h"
#include "toolkit/metastuf.h"

Vekfont numbers_font = {"Sm. numbers", 9, 3, 5, nullptr};
Vekfont symbols_font = {"Symbols", 30, 5, 5, nullptr};

Vekfont* symbol_font = nullptr;
int16_t fontoff_x = 0;
int16_t fontoff_y = 0;

// The first kept colours (the most stitches) get the shapes least alike:
// cross, ring, triangle, bars, diamond, block, ... No two of the first 20
// differ only by size or case as their characters show them in a pattern
// (block and small square, bullet and dot, y and Y, the crosses + and its
// larger one); the second of each such pair comes after them.
int8_t symbol_map[kSymbolMapSize] = {9,  0,  12, 16, 17, 20, 21, 8,  1,  2,  19,
                                     13, 22, 14, 5,  4,  3,  23, 26, 6,  10, 11,
                                     27, 28, 29, 30, 15, 18, 7,  24, 25, 31};

namespace {

// Glyphs as drawn: five rows of glyph_w characters separated by blanks,
// row 0 at the top, '#' ink and '.' paper.
constexpr const char* kDigits[] = {
    "### #.# #.# #.# ###", ".#. ##. .#. .#. ###", "### ..# ### #.. ###",
    "### ..# .## ..# ###", "#.# #.# ### ..# ..#", "### #.. ### ..# ###",
    "### #.. ### #.# ###", "### ..# .#. .#. .#.", "### #.# ### #.# ###",
    "### #.# ### ..# ###",
};

// A picture's position is its glyph number, the one symbol_map stores and symbol_character
// translates, so a reordering here must be repeated in that table. last_glyph in symbols_font is
// the highest position, 30.
constexpr const char* kSymbols[] = {
    ".###. #...# #...# .###. .....", "#.... .#... ..#.. ...#. ....#",
    "....# ...#. ..#.. .#... #....", "..#.. ..#.. .###. #.#.# ..#..",
    "#.... .#... ..#.. .#.#. #...#", "....# ...#. ..#.. .#.#. #...#",
    "#...# .#.#. ..#.. .#... #....", "#...# .#.#. ..#.. ...#. ....#",
    "..#.. #.#.# .###. ..#.. ..#..", "#...# .#.#. ..#.. .#.#. #...#",
    "#.... ##... ###.. ####. #####", "....# ...## ..### .#### #####",
    "..... ..#.. .###. ##### #####", "##### ##### .###. ..#.. .....",
    "..#.. .#.#. #...# #...# #####", "#...# ##.## ##### ##.## #...#",
    "..... ##### ..... ##### .....", ".#.#. .#.#. .#.#. .#.#. .#.#.",
    "##### #...# #...# #...# #####", "..#.. ..#.. ##### ..#.. ..#..",
    "..#.. .#.#. #...# .#.#. ..#..", ".#### .#### .#### .#### .....",
    "..#.. ..... ..... #...# .....", "..... .###. ##### ##### .###.",
    "..... ..... ..... ..#.. .....", "..... ..#.. .###. ..#.. .....",
    "..... .#.#. ##.## ##.## .#.#.", "..#.. .###. #.#.# ..#.. ..#..",
    "..#.. ..#.. #.#.# .###. ..#..", "..#.. .#... ##### .#... ..#..",
    "..#.. ...#. ##### ...#. ..#..",
};

// The first pixel of each row sits one bit into its first byte.
constexpr uint8_t kGlyphAlign = 1;

// BytesPerRow must hold Count * glyph_w + kGlyphAlign bits: the symbols need 31 * 5 + 1 = 156, and
// 21 bytes give 168.
template <int BytesPerRow, int Count>
constexpr GlyphImage<BytesPerRow> make_strip(const char* const (&glyphs)[Count], int glyph_w) {
    GlyphImage<BytesPerRow> image{};
    image.header = {static_cast<int16_t>(Count * glyph_w), kGlyphRows, kGlyphAlign, 0,
                    BytesPerRow, 1, kGlyphPlanes};
    for (int y = 0; y < kGlyphRows; ++y) {
        for (int x = 0; x < Count * glyph_w; ++x) {
            // The stride glyph_w + 1 steps over the blank between rows. For symbols at x = 12, y =
            // 2 this reads character 2 * 6 + 2 = 14 of glyph 2, an ink pixel, which goes to bit
            // 13: byte 1, mask 0x04.
            if (glyphs[x / glyph_w][y * (glyph_w + 1) + x % glyph_w] != '#') continue;
            const int bit = x + kGlyphAlign;
            for (int plane = 0; plane < kGlyphPlanes; ++plane)
                image.rows[y][plane][bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        }
    }
    return image;
}

}  // namespace

// The extern declarations in the header give these two constants external linkage; without them
// constexpr would keep them local to this file.
constexpr GlyphImage<5> numbers_image = make_strip<5>(kDigits, 3);
constexpr GlyphImage<21> symbols_image = make_strip<21>(kSymbols, 5);

// Draws the image through a temporary port whose bitmap the font then keeps, so free_port must
// leave that bitmap alone. Every exit puts the caller's port back, and does so before freeing the
// temporary one. On failure font->bitmap is unchanged.
uint8_t image_to_bitmap(const void* image, Vekfont* font) {
    const auto* header = static_cast<const imageHdr*>(image);
    _metaPort* previous = nullptr;
    GetPort(&previous);
    _metaPort* port = activate_new_port();
    if (!port) {
        SetPort(previous);
        return 1;
    }
    if (init_port_bitmap(port, header->imWidth, header->imHeight) != 0) {
        SetPort(previous);
        free_port(port);
        return 1;
    }
    WriteImage(&port->portRect, image);
    font->bitmap = port->portBMap;
    SetPort(previous);
    free_port(port);
    return 0;
}

void print_char(int16_t glyph, _metaPort* port, Vekfont* font) {
    // Lets callers pass a symbol_map entry directly, since -1 for no symbol ends here without
    // moving the pen.
    if (!port || !font || !font->bitmap || glyph < 0 || glyph > font->last_glyph) return;
    const int16_t w = font->glyph_w;
    const int16_t h = font->glyph_h;
    _rect source;
    SetRect(&source, glyph * w, 0, (glyph + 1) * w - 1, h - 1);
    // The pen is in the port's coordinates; the copy works on its bitmap.
    const int16_t left = port->pnLoc.X + port->portOrgn.X;
    const int16_t bottom = port->pnLoc.Y + port->portOrgn.Y;
    _rect target;
    // Both corners are inclusive: a glyph 5 high with its bottom at 20 covers rows 16 to 20.
    SetRect(&target, left, bottom - h + 1, left + w - 1, bottom);
    _rect clip = port->portRect;
    OffsetRect(&clip, port->portOrgn.X, port->portOrgn.Y);
    CopyBits(font->bitmap, port->portBMap, &source, &target, &clip, port->pnMode);

    _metaPort* previous = nullptr;
    GetPort(&previous);
    SetPort(port);
    // MoveRel acts on the current port, so port is made current around it.
    MoveRel(w + 1, 0);
    SetPort(previous);
}

void print_char_in(int16_t glyph, _metaPort* port, Vekfont* font, int16_t ink) {
    if (!port || !font || !font->bitmap || glyph < 0 || glyph > font->last_glyph) return;
    _metaPort* previous = nullptr;
    change_port(port, &previous);
    _penState pen;
    GetPenState(&pen);
    PenMode(0);
    PenColor(ink);
    const int16_t left = port->pnLoc.X, top = static_cast<int16_t>(port->pnLoc.Y - font->glyph_h + 1);
    for (int y = 0; y < font->glyph_h; ++y) {
        const uint8_t* row = font->bitmap->rowTable[0][y] + glyph * font->glyph_w;
        for (int x = 0; x < font->glyph_w; ++x)
            if (row[x]) SetPixel(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y));
    }
    SetPenState(&pen);
    MoveRel(static_cast<int16_t>(font->glyph_w + 1), 0);
    SetPort(previous);
}
