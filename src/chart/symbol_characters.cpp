#include "chart/symbol_characters.h"

#include "platform/dos/cp437.h"

namespace {

// By glyph: a code-page-437 look-alike where the code page has one (circle,
// slashes, triangles, arrows, card suits, blocks), else a letter to remember
// the shape by (L and J for the two lambdas, y and Y for the forks).
constexpr uint8_t kSymbolCp437[] = {
    0x09, '\\', '/',  0x05, 'L',  'J',  'y',  'Y',  0x06, 'X',  0x11, 0x10, 0x1E, 0x1F, 0x7F, 0x0F,
    '=',  0xBA, 0x08, 0xC5, 0x04, 0xDB, 0xB0, 0x07, 0xFA, '+',  0x03, 0x18, 0x19, 0x1B, 0x1A,
};

}  // namespace

char32_t symbol_character(int glyph) {
    if (glyph < 0 || glyph >= static_cast<int>(sizeof kSymbolCp437)) return 0;
    return dos::Cp437ToUnicode(kSymbolCp437[glyph]);
}
