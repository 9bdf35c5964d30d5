/*
 * Draws strings as glyph pixels into the current port's bitmap and keeps the fonts that ports
 * point to. DrawString and DrawChar meet in DrawText, which turns the pen position and alignment
 * into the top left pixel of the first cell, lets DrawCells paint, then advances the pen. PortFont
 * supplies the font for both drawing and measuring, so widths and pixels agree. With no current
 * port the setters and drawing calls do nothing, and the widths are 0.
 */
#include "text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "builtin_font_data.h"
#include "coordinates.h"
#include "ports.h"
#include "psf_font.h"
#include "raster.h"

namespace {

const fontRcd kFont8x8{8, 8, 8, 1, 256, kit::builtin::kGlyphs8x8};

// record.glyphs points into the glyphs vector, so that vector must stay unchanged once the record
// is filled. Ports hold the record's address, which the unique_ptr keeps fixed while loadedFonts
// grows.
struct LoadedFont {
    fontRcd record;
    std::vector<uint8_t> glyphs;
};

// Fonts read by SetFont live to the end of the run; a file set again (as every
// new window port does) finds its earlier copy.
std::vector<std::unique_ptr<LoadedFont>> loadedFonts;

const fontRcd* Keep(kit::PsfFont&& font) {
    for (const auto& f : loadedFonts)
        if (f->record.chWidth == font.width && f->record.chHeight == font.height && f->glyphs == font.glyphs)
            return &f->record;
    auto f = std::make_unique<LoadedFont>();
    // Moved first, because the record below takes its pointer from the vector's final place.
    f->glyphs = std::move(font.glyphs);
    f->record = {static_cast<int16_t>(font.width), static_cast<int16_t>(font.height),
                 static_cast<int16_t>(font.height * font.rowBytes), static_cast<int16_t>(font.rowBytes), 256,
                 f->glyphs.data()};
    loadedFonts.push_back(std::move(f));
    return &loadedFonts.back()->record;
}

// One glyph row as 16 bits, the leftmost pixel in bit 15.
unsigned GlyphRow(const fontRcd* font, uint8_t ch, int row) {
    if (ch >= font->glyphCount) return 0;
    // In an 8 x 8 font with one byte per row, row 2 of character 65 lies at 65 * 8 + 2 = 522.
    const uint8_t* p = font->glyphs + ch * font->glyphBytes + row * font->rowBytes;
    return font->rowBytes >= 2 ? (p[0] << 8 | p[1]) : p[0] << 8;
}

// The row letters stand on: the lowest ink row of "H".
int BaselineRow(const fontRcd* font) {
    for (int row = font->chHeight - 1; row >= 0; --row)
        if (GlyphRow(font, 'H', row)) return row;
    return font->chHeight - 1;
}

// A width in pixels as a width in the port's coordinates.
int16_t PortWidth(const _metaPort* port, int pixels) {
    // Taking the difference of two mapped points cancels the mapping's offset and leaves its
    // scale.
    return static_cast<int16_t>(kit::BitmapToLocal(port, pixels, 0).X - kit::BitmapToLocal(port, 0, 0).X);
}

void DrawCells(_metaPort* port, const char* text, size_t n, int x0, int top) {
    _bitmap* bitmap = port->portBMap;
    const kit::Box clip = kit::DrawableBox(port);
    if (!bitmap || clip.empty()) return;
    const fontRcd* font = PortFont(port);
    const uint8_t mask = kit::PixelMask(bitmap);
    const uint8_t pen = kit::ColorBits(port->pnColor, mask), back = kit::ColorBits(port->bkColor, mask);
    const int mode = port->txMode;
    // Only the low three bits count here: modes 0 and 4 also paint the pixels without ink, and so
    // do 8 and 12.
    const bool paintsCell = (mode & 7) == 0 || (mode & 7) == 4;
    const int w = std::clamp<int>(font->chWidth, 1, 16);  // glyph rows are 16 bits
    const unsigned widthMask = 0xFFFFu << (16 - w) & 0xFFFFu;
    const int y0 = std::max(top, clip.y0), y1 = std::min(top + font->chHeight - 1, clip.y1);
    const int x1 = x0 + static_cast<int>(n) * w - 1;
    // Leaves before NoteChanged, so text wholly outside the clip does not count as a change.
    if (n == 0 || y0 > y1 || x1 < clip.x0 || x0 > clip.x1) return;
    for (int y = y0; y <= y1; ++y) {
        uint8_t* row = kit::Row(bitmap, y);
        for (size_t i = 0; i < n; ++i) {
            const int cx = x0 + static_cast<int>(i) * w;
            if (cx > clip.x1 || cx + w - 1 < clip.x0) continue;
            unsigned bits = GlyphRow(font, static_cast<uint8_t>(text[i]), y - top);
            // Bold widens strokes by one pixel to the right inside the same cell, so text widths
            // stay the same. For 8 pixel cells the mask is 0xFF00.
            if (port->txFace & 1) bits = (bits | bits >> 1) & widthMask;
            // The cell's columns inside the clip, both ends included: with cx 0, w 8 and clip.x0
            // 5, columns 5 to 7 are drawn.
            const int c0 = std::max(0, clip.x0 - cx), c1 = std::min(w - 1, clip.x1 - cx);
            for (int c = c0; c <= c1; ++c) {
                uint8_t& px = row[cx + c];
                if (bits & (0x8000u >> c)) px = kit::Combine(mode, pen, px, mask);
                else if (paintsCell) px = kit::Combine(mode, back, px, mask);
            }
        }
    }
    kit::NoteChanged(bitmap);
}

// Draws n characters at the pen under the alignment and moves the pen along.
void DrawText(const char* text, size_t n) {
    _metaPort* port = CurrentPort();
    if (!port) return;
    const fontRcd* font = PortFont(port);
    const kit::BitmapPoint pen = kit::MapToBitmap(port, port->pnLoc.X, port->pnLoc.Y);
    const int width = static_cast<int>(n) * font->chWidth;
    // Three 8 pixel characters are 24 wide: with the pen at 100 they start at 88 when centred and
    // at 76 when right-aligned.
    const int x0 = pen.x - (port->txAlignX == 1 ? width / 2 : port->txAlignX == 2 ? width : 0);
    // With the pen at row 20 and 8-row cells, bottom alignment gives top 13, so the cell's last
    // row is 20.
    const int top = port->txAlignY == 0   ? pen.y
                    : port->txAlignY == 2 ? pen.y - BaselineRow(font)
                                          : pen.y - font->chHeight + 1;
    DrawCells(port, text, n, x0, top);
    // The pen advances by the full width under every alignment, even when clipping hid the text.
    port->pnLoc.X = static_cast<int16_t>(port->pnLoc.X + PortWidth(port, width));
}

}  // namespace

int16_t SetFont(const void* fontFile, int32_t fileSize) {
    _metaPort* port = CurrentPort();
    if (!port) return -1;
    if (!fontFile) {
        port->txFont = nullptr;
        return 0;
    }
    kit::PsfFont font;
    if (fileSize <= 0 || !kit::ParsePsf(static_cast<const uint8_t*>(fontFile), fileSize, font)) return -1;
    port->txFont = Keep(std::move(font));
    return 0;
}

const fontRcd* PortFont(const _metaPort* port) {
    return port && port->txFont ? port->txFont : BuiltinFont();
}

// Windows, menus and dialogs are laid out for text eight pixels high (an
// 11-row title bar, the menu bar above windows at row 12), at every resolution.
const fontRcd* BuiltinFont() { return &kFont8x8; }

// Values are stored unchecked: DrawText takes any horizontal value but 1 and 2 as left, and any
// vertical value but 0 and 2 as bottom.
void TextAlign(int16_t horizontal, int16_t vertical) {
    if (_metaPort* port = CurrentPort()) {
        port->txAlignX = horizontal;
        port->txAlignY = vertical;
    }
}

void TextFace(int16_t face) {
    if (_metaPort* port = CurrentPort()) port->txFace = face;
}

int16_t StringWidth(const char* text) {
    const _metaPort* port = CurrentPort();
    if (!port || !text) return 0;
    // Converts the total once, so any rounding does not build up per character.
    return PortWidth(port, static_cast<int>(std::strlen(text)) * PortFont(port)->chWidth);
}

// Cells have one fixed width, so the character does not matter.
int16_t CharWidth(char /*ch*/) {
    const _metaPort* port = CurrentPort();
    return port ? PortWidth(port, PortFont(port)->chWidth) : 0;
}


void DrawString(const char* text) {
    if (text) DrawText(text, std::strlen(text));
}

// Passes a length instead of a terminator, so character 0 draws its glyph, while DrawString stops
// there.
void DrawChar(char ch) { DrawText(&ch, 1); }
