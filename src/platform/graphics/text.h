// Text in the current port's font.
#pragma once
#include <cstdint>
#include "kit_types.h"

// Makes font the current port's font: a PC Screen Font file (PSF 1 or 2) held
// in memory, or null for the kit's built-in font. The file must stay loaded
// while it is in use.
void SetFont(const void* fontFile);
// The font a port draws with (the built-in one when none was set).
const fontRcd* PortFont(const _metaPort* port);
// The built-in font of the current display (8 wide, 14 or 8 high).
const fontRcd* BuiltinFont();
void TextAlign(int16_t horizontal, int16_t vertical);
void TextFace(int16_t face);
int16_t StringWidth(const char* text);
int16_t CharWidth(char ch);
// Draws at the pen position under the alignment and moves the pen along.
// In replace mode the cell background is painted in the back colour.
void DrawString(const char* text);
void DrawChar(char ch);
