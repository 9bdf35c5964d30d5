// Reads back text drawn in the built-in 8 x 8 font, as a user reads it off the
// screen: each character cell is matched against the font's glyphs.
//   support::read_text(support::screen_ink(15), x, baseline, 5) -> "Usage"
#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "platform/graphics/kit.h"
#include "support/png_reader.h"
#include "toolkit/metastuf.h"

namespace support {

// Whether the pixel (x, y) is in the text's colour.
using Ink = std::function<bool(int x, int y)>;

inline Ink screen_ink(int colour) {
    return [colour](int x, int y) {
        return x >= 0 && y >= 0 && x <= screenR.Xmax && y <= screenR.Ymax && thebitmap->rowTable[0][y][x] == colour;
    };
}

// The chars characters whose cells start at x and end on the row baseline
// (text aligned left and bottom); '?' for a cell that is no glyph.
inline std::string read_text(const Ink& ink, int x, int baseline, int chars) {
    const fontRcd* font = BuiltinFont();
    std::string text;
    for (int i = 0; i < chars; ++i) {
        const int left = x + i * font->chWidth, top = baseline - font->chHeight + 1;
        char found = '?';
        // Printable characters first: some glyphs repeat among the others.
        for (int n = 0; n < 256 && found == '?'; ++n) {
            const int ch = (n + 32) % 256;
            const uint8_t* glyph = font->glyphs + ch * font->glyphBytes;
            bool same = true;
            for (int row = 0; row < font->chHeight && same; ++row)
                for (int col = 0; col < font->chWidth && same; ++col)
                    same = ink(left + col, top + row) == bool(glyph[row * font->rowBytes + col / 8] & (0x80 >> (col % 8)));
            if (same) found = static_cast<char>(ch);
        }
        text += found;
    }
    return text;
}

// Where a screenshot shows text in the ink colour with its character cells
// inside area (left, top, right, bottom, inclusive): the top-left of its
// first cell, or (-1, -1) when it shows it nowhere.
inline _point find_text(const RgbImage& shot, Rgb ink, _rect area, const std::string& text) {
    const fontRcd* font = BuiltinFont();
    const int w = font->chWidth, h = font->chHeight;
    auto matches = [&](int left, int top) {
        for (size_t i = 0; i < text.size(); ++i) {
            const uint8_t* glyph = font->glyphs + static_cast<uint8_t>(text[i]) * font->glyphBytes;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    const bool inked = shot.at(left + int(i) * w + col, top + row) == ink;
                    if (inked != bool(glyph[row * font->rowBytes + col / 8] & (0x80 >> (col % 8)))) return false;
                }
        }
        return true;
    };
    const int right = std::min<int>(area.Xmax, shot.width - 1) - int(text.size()) * w + 1;
    const int bottom = std::min<int>(area.Ymax, shot.height - 1) - h + 1;
    for (int top = std::max<int>(area.Ymin, 0); top <= bottom; ++top)
        for (int left = std::max<int>(area.Xmin, 0); left <= right; ++left)
            if (matches(left, top)) return {int16_t(left), int16_t(top)};
    return {-1, -1};
}

// Whether a screenshot shows text in the ink colour with its character cells
// inside area, at any place.
inline bool shows_text(const RgbImage& shot, Rgb ink, _rect area, const std::string& text) {
    return find_text(shot, ink, area, text).X >= 0;
}

}  // namespace support
