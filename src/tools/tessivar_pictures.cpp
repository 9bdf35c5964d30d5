// tessivar-pictures: draws the program's bundled pictures and writes them
// with the program's own writers.
//   tessivar-pictures DIR
// writes DIR/title.bbm (the title picture shown at start-up), and the
// samples DIR/meadow.lbm (ILBM) and DIR/sailboat.pcx (PCX). The drawing is
// integer arithmetic only, so the files come out the same byte for byte.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefiles/image_saving.h"
#include "platform/files/replacing_file.h"
#include "platform/graphics/kit.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// A picture being drawn: 16 colours, one index per pixel.
struct Canvas {
    int width, height;
    Rgb palette[16];
    std::vector<uint8_t> pixels;

    Canvas(int w, int h, const Rgb (&colours)[16]) : width(w), height(h), pixels(size_t(w) * h) {
        for (int i = 0; i < 16; ++i) palette[i] = colours[i];
    }
    void set(int x, int y, uint8_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = colour;
    }
    void fill(int left, int top, int w, int h, uint8_t colour) {
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x) set(x, y, colour);
    }
};

// A pattern of stitches: rows of '#' (stitch) and '.' (none).
using Pattern = std::vector<std::string>;

// Draws each stitch of the pattern as a square of size - 1 pixels, leaving a
// one-pixel line of the ground between stitches as on a chart.
void draw_stitches(Canvas& canvas, const Pattern& pattern, int left, int top, int size,
                   uint8_t colour) {
    for (size_t row = 0; row < pattern.size(); ++row)
        for (size_t col = 0; col < pattern[row].size(); ++col)
            if (pattern[row][col] == '#')
                canvas.fill(left + int(col) * size + 1, top + int(row) * size + 1, size - 1,
                            size - 1, colour);
}

// Letters of five by seven stitches.
const Pattern& letter(char c) {
    static const Pattern blank(7, ".....");
    static const struct {
        char c;
        Pattern rows;
    } letters[] = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    };
    for (const auto& l : letters)
        if (l.c == c) return l.rows;
    return blank;
}

constexpr int kLetterAdvance = 6;  // five stitches and one between letters

int text_stitches(const std::string& text) { return int(text.size()) * kLetterAdvance - 1; }

// Draws text in stitches; colours gives each letter's colour in turn.
void draw_text(Canvas& canvas, const std::string& text, int left, int top, int size,
               const std::vector<uint8_t>& colours) {
    for (size_t i = 0; i < text.size(); ++i)
        draw_stitches(canvas, letter(text[i]), left + int(i) * kLetterAdvance * size, top, size,
                      colours[i % colours.size()]);
}

// The title: the name knitted in stitches on chart paper between two bands
// of a Fair Isle border, with a row of hearts.
Canvas draw_title() {
    enum : uint8_t { Navy, Cream, Line, Cranberry, Coral, Mustard, Forest, Sage,
                     Denim, Sky, Plum, Lilac, Brown, Grey, Silver, White };
    static const Rgb colours[16] = {
        {0x20, 0x18, 0x30}, {0xF4, 0xEC, 0xD8}, {0xDC, 0xD0, 0xB4}, {0xB0, 0x20, 0x30},
        {0xE0, 0x60, 0x40}, {0xF0, 0xB0, 0x30}, {0x30, 0x70, 0x40}, {0x70, 0xA8, 0x60},
        {0x20, 0x50, 0x90}, {0x60, 0x98, 0xC8}, {0x70, 0x40, 0x80}, {0xC0, 0x90, 0xC8},
        {0x80, 0x50, 0x30}, {0x50, 0x50, 0x50}, {0xA0, 0xA0, 0xA0}, {0xFF, 0xFF, 0xFF},
    };
    Canvas canvas(640, 480, colours);
    constexpr int kCell = 12;

    // Chart paper: a line every cell.
    canvas.fill(0, 0, canvas.width, canvas.height, Cream);
    for (int x = 0; x < canvas.width; x += kCell) canvas.fill(x, 0, 1, canvas.height, Line);
    for (int y = 0; y < canvas.height; y += kCell) canvas.fill(0, y, canvas.width, 1, Line);

    // The border bands: a solid row, a row of peerie diamonds, a solid row.
    const Pattern solid = {std::string(54, '#')};
    Pattern diamonds = {"", "", ""};
    for (int i = 0; i < 9; ++i) {
        diamonds[0] += "..#...";
        diamonds[1] += ".#.#..";
        diamonds[2] += "..#...";
    }
    for (int band_top : {0, canvas.height - 5 * kCell}) {
        canvas.fill(0, band_top, canvas.width, 5 * kCell, Line);
        draw_stitches(canvas, solid, 0, band_top, kCell, Cranberry);
        draw_stitches(canvas, solid, 0, band_top + kCell, kCell, Denim);
        draw_stitches(canvas, solid, 0, band_top + 2 * kCell, kCell, Denim);
        draw_stitches(canvas, solid, 0, band_top + 3 * kCell, kCell, Denim);
        draw_stitches(canvas, diamonds, 0, band_top + kCell, kCell, Mustard);
        draw_stitches(canvas, solid, 0, band_top + 4 * kCell, kCell, Cranberry);
    }

    const std::string name = "TESSIVAR";
    draw_text(canvas, name, 3 * kCell, 8 * kCell, kCell,
              {Cranberry, Coral, Mustard, Forest, Sage, Denim, Plum, Cranberry});

    const std::string subtitle = "STITCH EDITOR";
    const int half = kCell / 2;
    const int subtitle_left = (canvas.width - text_stitches(subtitle) * half) / 2 / half * half;
    draw_text(canvas, subtitle, subtitle_left, 18 * kCell, half, {Navy});

    const Pattern heart = {".##...##.", "####.####", "#########", "#########",
                           ".#######.", "..#####..", "...###...", "....#...."};
    const uint8_t heart_colours[] = {Cranberry, Coral, Mustard, Forest, Plum};
    for (int i = 0; i < 5; ++i)
        draw_stitches(canvas, heart, (19 + i * 15) * half, 26 * kCell, half, heart_colours[i]);
    return canvas;
}

// A sample import: a meadow under a dithered sky, a sun, hills and flowers.
Canvas draw_meadow() {
    static const Rgb colours[16] = {
        {0x00, 0x00, 0x00}, {0x88, 0xC0, 0xF0}, {0xB8, 0xDC, 0xF8}, {0xFF, 0xE0, 0x40},
        {0xFF, 0xA8, 0x20}, {0x40, 0x90, 0x30}, {0x60, 0xB0, 0x40}, {0x28, 0x68, 0x20},
        {0xE0, 0x30, 0x30}, {0xF8, 0x80, 0xA0}, {0xFF, 0xFF, 0xFF}, {0x90, 0x60, 0x30},
        {0xA0, 0x40, 0xC0}, {0x70, 0x70, 0x70}, {0xC0, 0xC0, 0xC0}, {0xF0, 0xF0, 0xE0},
    };
    Canvas canvas(160, 120, colours);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            // Sky: the lighter blue thins out upwards in a checker dither.
            uint8_t colour = (y > 30 || (x + y) % 2 == 0) && y > 10 ? 2 : 1;
            const int sun_dx = x - 125, sun_dy = y - 22;
            if (sun_dx * sun_dx + sun_dy * sun_dy <= 13 * 13) colour = 3;
            if (sun_dx * sun_dx + sun_dy * sun_dy <= 8 * 8) colour = 4;
            // Two hills, the nearer one darker.
            const int far_hill = 62 + (x - 40) * (x - 40) / 90;
            const int near_hill = 78 + (x - 120) * (x - 120) / 120;
            if (y >= far_hill) colour = 6;
            if (y >= near_hill) colour = 5;
            if (y >= 100) colour = 7;
            canvas.set(x, y, colour);
        }
    }
    // Flowers: a stem, two leaves and a round head with a centre.
    const struct {
        int x, y;
        uint8_t petals;
    } flowers[] = {{20, 92, 8}, {45, 98, 9}, {70, 90, 12}, {98, 96, 8}, {140, 94, 9}};
    for (const auto& flower : flowers) {
        canvas.fill(flower.x, flower.y, 1, 118 - flower.y, 7);
        canvas.fill(flower.x - 3, flower.y + 10, 3, 2, 6);
        canvas.fill(flower.x + 1, flower.y + 14, 3, 2, 6);
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                if (dx * dx + dy * dy <= 16)
                    canvas.set(flower.x + dx, flower.y + dy, dx * dx + dy * dy <= 2 ? 3 : flower.petals);
    }
    return canvas;
}

// A sample import: a sailing boat on a striped sea under the sun.
Canvas draw_sailboat() {
    static const Rgb colours[16] = {
        {0x00, 0x00, 0x00}, {0x10, 0x30, 0x80}, {0x20, 0x60, 0xB0}, {0x50, 0x90, 0xD0},
        {0xA0, 0xD0, 0xF0}, {0xFF, 0xFF, 0xFF}, {0xF0, 0xE8, 0xD0}, {0xC0, 0x30, 0x20},
        {0x80, 0x40, 0x20}, {0xFF, 0xD0, 0x30}, {0xF0, 0x90, 0x30}, {0x60, 0x60, 0x60},
        {0xA0, 0xA0, 0xA0}, {0x30, 0x80, 0x40}, {0xE0, 0x70, 0x90}, {0x50, 0x20, 0x60},
    };
    Canvas canvas(200, 150, colours);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            uint8_t colour = y < 40 ? 4 : 3;
            const int dx = x - 40, dy = y - 30;
            if (dx * dx + dy * dy <= 15 * 15) colour = 10;
            if (dx * dx + dy * dy <= 10 * 10) colour = 9;
            if (y >= 90) {
                // Waves: stripes that rise and fall along the sea.
                const int wave = (x / 6) % 4 < 2 ? (x / 6) % 2 : 1 - (x / 6) % 2;
                colour = ((y + wave) / 5) % 3 == 0 ? 1 : 2;
                if (((y + wave) / 5) % 3 == 2) colour = 3;
            }
            canvas.set(x, y, colour);
        }
    }
    // Hull: a trapezium narrowing downwards.
    for (int y = 95; y < 110; ++y) canvas.fill(70 + (y - 95), y, 80 - 2 * (y - 95), 1, 8);
    canvas.fill(70, 95, 80, 2, 7);
    // Mast and the two sails.
    canvas.fill(109, 30, 2, 65, 8);
    for (int y = 32; y < 90; ++y) {
        const int main_width = (y - 32) * 34 / 58;
        canvas.fill(108 - main_width, y, main_width, 1, 5);
        const int jib_width = (y - 32) * 26 / 58;
        canvas.fill(112, y, jib_width, 1, 6);
    }
    canvas.fill(110, 22, 10, 6, 7);  // pennant
    return canvas;
}

bool write_canvas(const Canvas& canvas, const std::string& path, bool pcx) {
    _metaPort* previous = nullptr;
    GetPort(&previous);
    _metaPort* port = activate_new_port();
    if (!port || init_port_bitmap(port, canvas.width, canvas.height) != 0) {
        free_port(port);
        SetPort(previous);
        return false;
    }
    SetPort(port);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            PenColor(canvas.pixels[size_t(y) * canvas.width + x]);
            SetPixel(int16_t(x), int16_t(y));
        }
    }
    _palData palette[256] = {};
    for (int i = 0; i < 16; ++i)
        palette[i] = {uint16_t(canvas.palette[i].r << 8), uint16_t(canvas.palette[i].g << 8),
                      uint16_t(canvas.palette[i].b << 8)};
    const bool written = write_picture_file(port->portBMap, palette, path.c_str(),
                                            pcx ? PictureFormat::Pcx : PictureFormat::Ilbm) == 0;
    SetPort(previous);
    free_localbits(&port->portBMap);
    free_port(port);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    messages_on_stderr = true;
    if (argc != 2) {
        std::fputs("usage: tessivar-pictures DIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    // Memory ports need the kit but no window: VGA 640 x 480, 16 colours.
    setenv("METADISPLAY", "headless", 1);
    if (InitGrafix(-0x232) != 0) {
        std::fprintf(stderr, "tessivar-pictures: %s\n", GrafixOpenError());
        return 2;
    }
    const bool ok = write_canvas(draw_title(), dir + "/title.bbm", false) &&
                    write_canvas(draw_meadow(), dir + "/meadow.lbm", false) &&
                    write_canvas(draw_sailboat(), dir + "/sailboat.pcx", true);
    StopGrafix();
    if (!ok) std::fprintf(stderr, "tessivar-pictures: %s\n", msg[0] ? msg : "a picture could not be written");
    return ok ? 0 : 1;
}
