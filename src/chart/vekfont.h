// The two tiny glyph fonts of the chart squares (symbols and digits), the
// symbol chosen for each kept colour, and the glyph drawing routine.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

// One glyph font: a strip of equal-sized glyphs side by side; glyph i takes
// columns i * glyph_w to (i + 1) * glyph_w - 1.
struct Vekfont {
    char name[12];
    int16_t last_glyph;   // highest valid glyph index
    int8_t glyph_w;
    int8_t glyph_h;
    _bitmap* bitmap;      // the strip; null until start-up builds it
};

extern Vekfont numbers_font;   // digits 0 to 9, 3 x 5
extern Vekfont symbols_font;   // symbols 0 to 30, 5 x 5

// The font the chart squares use and a glyph's place inside a square; set by
// the chart renderer.
extern Vekfont* symbol_font;
extern int16_t fontoff_x, fontoff_y;

// By kept colour k (index kept_color_index(k)): its symbol, -1 for none.
constexpr int kSymbolMapSize = 32;
extern int8_t symbol_map[kSymbolMapSize];

// A glyph strip stored in the kit's image format: the header, then each of
// the rows as four equal plane lines (ink draws colour 15, paper colour 0).
constexpr int kGlyphRows = 5;
constexpr int kGlyphPlanes = 4;
template <int BytesPerRow>
struct GlyphImage {
    imageHdr header;
    uint8_t rows[kGlyphRows][kGlyphPlanes][BytesPerRow];
};
extern const GlyphImage<5> numbers_image;
extern const GlyphImage<21> symbols_image;

// Draws a stored glyph image into a new bitmap kept in font->bitmap.
// 0 done, 1 no bitmap could be made.
uint8_t image_to_bitmap(const void* image, Vekfont* font);

// Draws glyph with its bottom-left pixel at the port's pen position in the
// port's pen mode, then moves the pen glyph_w + 1 pixels right. A glyph
// outside the font, or a null port or font, draws nothing.
void print_char(int16_t glyph, _metaPort* port, Vekfont* font);
// The same with the glyph's pixels in palette index ink whatever lies under
// them (a pen mode combines the glyph's bits with the pixels' own, which only
// gives white or black on the first 16 indices).
void print_char_in(int16_t glyph, _metaPort* port, Vekfont* font, int16_t ink);
