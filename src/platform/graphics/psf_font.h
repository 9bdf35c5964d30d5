// Kit-internal reading of PC Screen Font files (PSF 1 and 2), shared by the
// kit's SetFont and the build-time generator of the built-in font.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit {

// A font reduced to the 256 characters of code page 437.
struct PsfFont {
    int width = 0, height = 0, rowBytes = 0;
    std::vector<uint8_t> glyphs;      // 256 glyphs of height x rowBytes bytes, MSB leftmost
    std::array<bool, 256> present{};  // characters the file has a glyph for (others blank)
};

// Parses a PSF file of size bytes. With a Unicode table each character is
// found by its code page 437 meaning, so box drawing and ASCII both work;
// without one, glyph i is character i. Returns false, reading nothing beyond
// size, when the file is not a well-formed PSF font of at most 16 x 64 pixels.
bool ParsePsf(const uint8_t* data, size_t size, PsfFont& font);

}  // namespace kit
