// Text in the current port's font.
#pragma once
#include <cstdint>
#include "kit_types.h"

// Makes a font the current port's font: a PC Screen Font file (PSF 1 or 2) of
// fileSize bytes held in memory, or null for the kit's built-in font. The
// glyphs are copied, so the file may be released afterwards. Returns 0, or -1
// when the file is not a well-formed font (the port keeps its font). A file
// whose size is not given cannot be checked, so it is refused.
int16_t SetFont(const void* fontFile, int32_t fileSize = -1);
// The font a port draws with (the built-in one when none was set).
const fontRcd* PortFont(const _metaPort* port);
// The built-in font, 8 x 8 on every display. Characters are code page 437.
const fontRcd* BuiltinFont();
// horizontal: 0 left, 1 centred, 2 right of the pen; vertical: 0 the pen is the
// cell's top row, 1 its bottom row, 2 the baseline.
void TextAlign(int16_t horizontal, int16_t vertical);
// 0 normal, 1 bold.
void TextFace(int16_t face);
// Widths in the current port's coordinates.
int16_t StringWidth(const char* text);
int16_t CharWidth(char ch);
// Draws at the pen position under the alignment and moves the pen right by the
// text's width. In replace mode (and inverted replace) the whole cell is
// painted, its background in the back colour; in other modes only the ink
// pixels are combined with the pen colour.
void DrawString(const char* text);
void DrawChar(char ch);
