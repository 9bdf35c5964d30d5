// The chart's symbols as text: for each glyph of the symbol font, the
// code-page-437 character that looks like it, as Unicode, so that files
// other programs read can name a colour's symbol.
#pragma once
#include <cstdint>

// The character of symbol glyph 0 to 30; 0 for -1 (no symbol) and any
// other value. No two symbols share a character, and none is a digit.
char32_t symbol_character(int glyph);
