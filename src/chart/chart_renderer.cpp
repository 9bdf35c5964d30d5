#include "chart/chart_renderer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "chart/back_stitch_drawing.h"
#include "chart/stitch_colors.h"
#include "chart/vekfont.h"
#include "gridding/color_difference.h"
#include "model/chart_stitches.h"
#include "model/knit_rows.h"
#include "model/out_config.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

// A colour whose three channels add up to less than 3 x 32767 is dark.
constexpr double kDarkBelowLightness = 50;  // CIELAB L*
constexpr uint8_t kEscScan = 1;
constexpr int16_t kNormalPointer = 0;
constexpr int16_t kBusyPointer = 5;
constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 15;
// Pen modes for the glyphs: OR puts white ink on the square, AND NOT black.
constexpr int16_t kReplace = 0;
constexpr int16_t kBlackInk = 3;
constexpr int16_t kSolid = 0;
constexpr int16_t kDotted = 4;
constexpr const char* kWindowName = "the output window";

// Where everything goes in the output bitmap, worked out wide so that a
// chart too large for the kit's 16-bit coordinates shows before any of it
// is stored.
struct ChartLayout {
    int sx, sy, g;           // square size, grid lines 0 or 1
    int stitches_x, stitches_y;
    int width, height;       // the squares alone
    int row_margin;          // left, for the row numbers
    int number_margin;       // below, for the column numbers
    int bars;                // the colour-bar strip
    int x0, x1, y1;          // chart's left edge, right end of its lines, bottom edge
    int bitmap_w, bitmap_h;

    bool fits() const { return bitmap_w <= INT16_MAX && bitmap_h <= INT16_MAX; }
    int left(int col) const { return x0 + col * sx; }
    int top(int row) const { return row * sy; }
};

ChartLayout chart_layout() {
    ChartLayout c{};
    c.sx = output.stitch_size_x;
    c.sy = output.stitch_size_y;
    c.g = output.grid_lines ? 1 : 0;
    c.stitches_x = piece_stitches_x();
    c.stitches_y = piece_stitches_y();
    c.width = c.sx * c.stitches_x;
    c.height = c.sy * c.stitches_y;
    const bool numbered = out_config.numbering != 0;
    c.row_margin = numbered ? 4 * (numbers_font.glyph_w + 1) : 0;
    c.number_margin = numbered ? numbers_font.glyph_h + 2 : 0;
    c.bars = out_config.colorbars ? 2 * c.sx : 0;
    c.x0 = c.row_margin + c.bars;
    c.x1 = c.x0 + c.width + c.g;
    c.y1 = c.height - 1 + c.g;
    // Knitting rows: the odd rows' numbers in a margin on the right.
    c.bitmap_w = c.width + c.row_margin + c.bars + c.g + (knit_row_numbers ? c.row_margin : 0);
    c.bitmap_h = c.height + c.number_margin + c.g;
    return c;
}

int16_t i16(int v) { return static_cast<int16_t>(v); }

void line(int xa, int ya, int xb, int yb) {
    MoveTo(i16(xa), i16(ya));
    LineTo(i16(xb), i16(yb));
}

// Only kept colours have a switch and a symbol; any other index (a fixed
// entry, a hand-drawn source) is treated as switched off.
bool drawn_colour(int32_t c) {
    const int kept = kept_color_at(c);
    return kept >= 0 && out_config.color_on[kept];
}

// The gridded source's stitch colours, one chart row with its neighbours
// above and below, each stitch read once at its sample point.
class SourceRows {
public:
    SourceRows(int stitches_x, int stitches_y)
        : stitches_x_(stitches_x), stitches_y_(stitches_y), above_(stitches_x), here_(stitches_x),
          below_(stitches_x) {
        read_stitch_row(0, below_);
    }
    // Moves on to chart row r (called for r = 0, 1, ... in turn).
    void advance(int r) {
        above_.swap(here_);
        here_.swap(below_);
        if (r + 1 < stitches_y_) read_stitch_row(r + 1, below_);
    }
    int32_t at(int q) const { return here_[q]; }
    // All eight neighbours have this stitch's colour; edge stitches never.
    bool interior(int r, int q) const {
        if (r == 0 || r == stitches_y_ - 1 || q == 0 || q == stitches_x_ - 1) return false;
        const int32_t c = here_[q];
        for (int d = -1; d <= 1; ++d)
            if (above_[q + d] != c || below_[q + d] != c || here_[q + d] != c) return false;
        return true;
    }

private:
    int stitches_x_, stitches_y_;
    std::vector<int32_t> above_, here_, below_;
};

// The row being drawn, on the screen beside the output window's place.
void show_progress(int r) {
    char line_text[16];
    std::snprintf(line_text, sizeof line_text, "Row %3d", r);
    const Window& out = windowarray[kOutputWindow];
    _metaPort* previous;
    change_port(theport, &previous);
    HideCursor();
    print_at(out.left, i16(out.top + cY), line_text);
    ShowCursor();
    SetPort(previous);
}

// Takes every pending event; true when one of them was Esc.
bool esc_pressed() {
    bool esc = false;
    while (get_event_pt())
        if (evnt.eventScan == kEscScan) esc = true;
    return esc;
}

void draw_square(const ChartLayout& c, int q, int r, int32_t colour, bool with_glyph) {
    const int left = c.left(q), top = c.top(r);
    if (out_config.fill_colors) {
        _rect square;
        SetRect(&square, i16(left), i16(top), i16(left + c.sx - 1), i16(top + c.sy - 1));
        PenColor(colour);
        PaintRect(&square);
    }
    if (!with_glyph) return;
    const int kept = kept_color_at(colour);
    MoveTo(i16(left + fontoff_x), i16(top + c.sy - 1 - fontoff_y));
    print_char_in(out_config.numeric ? i16(kept) : symbol_map[kept], CurrentPort(), symbol_font,
                  symbol_ink(colour));
}

// Draws the squares row by row, polling for Esc before each row, and notes
// the stitch each stands for in stitches; false when the user pressed Esc.
bool draw_squares(const ChartLayout& c, _metaPort* chart, ChartStitches& stitches) {
    const bool edges_only = out_config.edges_only && out_config.symbols;
    SourceRows source(c.stitches_x, c.stitches_y);
    for (int r = 0; r < c.stitches_y; ++r) {
        show_progress(r);
        if (esc_pressed()) return false;
        source.advance(r);
        SetPort(chart);
        for (int q = 0; q < c.stitches_x; ++q) {
            const int32_t colour = source.at(q);
            stitches.values[static_cast<size_t>(r) * stitches.width + stitches.bars + q] = static_cast<uint8_t>(colour);
            if (!drawn_colour(colour)) continue;  // left white
            draw_square(c, q, r, colour, out_config.symbols && !(edges_only && source.interior(r, q)));
        }
    }
    return true;
}

// Rules mark every n-th line counted from the bottom or left edge: dotted on
// a solid grid (the edges themselves stay solid), solid on a dotted grid.
bool dotted_line(int counted, int spacing) {
    if (!out_config.grid_rules) return false;
    const bool rule = counted % spacing == 0;
    return out_config.dotted ? !rule : rule && counted != 0;
}

// Black dashes over a white line, so the gaps show white.
void grid_line(int xa, int ya, int xb, int yb, bool dotted) {
    if (dotted) {
        PenColor(kWhite);
        line(xa, ya, xb, yb);
        PenDash(kDotted);
    }
    PenColor(kBlack);
    line(xa, ya, xb, yb);
    PenDash(kSolid);
}

void draw_grid(const ChartLayout& c) {
    PenDash(kSolid);
    for (int r = 0; r <= c.stitches_y; ++r) {
        const int n = c.stitches_y - r;
        const int y = c.y1 - n * c.sy;
        grid_line(c.x0, y, c.x1, y, dotted_line(n, out_config.rule_y));
    }
    for (int q = 0; q <= c.stitches_x; ++q) {
        const int x = c.left(q);
        grid_line(x, c.y1, x, 0, dotted_line(q, out_config.rule_x));
    }
    PenDash(kSolid);
}

// Each repeat's border two pixels wide: its grid line and the one inside
// the repeat after it (before it at the chart's right and bottom edges).
void draw_repeat_borders(const ChartLayout& c) {
    PenColor(kBlack);
    PenDash(kSolid);
    for (int q = 0; q <= c.stitches_x; q += reduced.stitches_x) {
        const int x = c.left(q), inside = q == c.stitches_x ? x - 1 : x + 1;
        for (const int at : {x, inside}) line(at, c.y1, at, 0);
    }
    for (int r = 0; r <= c.stitches_y; r += reduced.stitches_y) {
        const int y = c.top(r), inside = r == c.stitches_y ? y - 1 : y + 1;
        for (const int at : {y, inside}) line(c.x0, at, c.x1 - 1, at);
    }
}

// Two empty bar columns in a frame, with the chart's row lines.
void draw_colour_bars(const ChartLayout& c) {
    PenColor(kBlack);
    _rect strip;
    SetRect(&strip, i16(c.x0 - c.bars), 0, i16(c.x0), i16(c.y1));
    FrameRect(&strip);
    line(c.x0 - c.sx, c.y1, c.x0 - c.sx, 0);
    for (int r = 0; r <= c.stitches_y; ++r) line(c.x0 - c.bars, c.y1 - r * c.sy, c.x0, c.y1 - r * c.sy);
}

// The digits of n from the pen on; right_aligned: a missing hundreds or tens
// digit leaves its place empty, so numbers end in the same column. Only three
// places fit the margin, so larger numbers show their last three digits.
void write_number(int n, bool right_aligned) {
    const int16_t place = i16(numbers_font.glyph_w + 1);
    _metaPort* port = CurrentPort();
    const int digits[] = {n / 100 % 10, n / 10 % 10};
    const bool shown[] = {n > 99, n > 9};
    for (int i = 0; i < 2; ++i) {
        if (shown[i])
            print_char(i16(digits[i]), port, &numbers_font);
        else if (right_aligned)
            MoveRel(place, 0);
    }
    print_char(i16(n % 10), port, &numbers_font);
}

void draw_numbers(const ChartLayout& c) {
    const int dw = numbers_font.glyph_w, dh = numbers_font.glyph_h;
    const int dx = (c.sx - dw) / 2 + 1, dy = (c.sy - dh) / 2 + 1;
    const int half = c.stitches_x / 2;
    const int xm = c.x0 + half * c.sx;
    const int y = c.y1 + c.number_margin;
    PenMode(kBlackInk);
    for (int i = 1; i <= c.stitches_x; ++i) {
        // A number wider than the last squares is drawn whole, ending at the
        // chart's right edge.
        const int width = (i > 99 ? 3 : i > 9 ? 2 : 1) * (dw + 1) - 1;
        const auto write_at = [&](int x) {
            MoveTo(i16(std::min(x, c.bitmap_w - width)), i16(y));
            write_number(i, false);
        };
        if (out_config.numbering == 3 && i > half) break;
        if (!((dw < c.sx && i < 9) || i % 5 == 0)) continue;
        if (out_config.numbering == 3) {  // outward from the middle, both ways
            write_at(xm - i * c.sx + dx);
            write_at(xm + (i - 1) * c.sx + dx);
        } else if (out_config.numbering == 2) {  // from the right
            write_at(c.x1 - i * c.sx + dx);
        } else {
            write_at(c.x0 + (i - 1) * c.sx + dx);
        }
    }
    for (int r = 0; r < c.stitches_y; ++r) {
        const int n = c.stitches_y - r;
        if (!(dh < c.sy || n % 5 == 0)) continue;
        const bool right = knit_row_numbers && n % 2 == 1;
        MoveTo(i16(right ? c.x1 + 2 : 3), i16((r + 1) * c.sy - dy));
        write_number(n, !right);
    }
    PenMode(kReplace);
}

}  // namespace

void determine_intensity() {
    // The colours the squares are filled with; white ink reads better than
    // black below half of the lightness scale.
    for (int i = 0; i < kChartColors; ++i) {
        const _palData& c = output_palette[i];
        const Lab lab = srgb_to_lab(uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8));
        colormap.intensity[i] = lab.L < kDarkBelowLightness ? 1 : 0;
    }
}

int16_t symbol_ink(int32_t colour) {
    const bool dark = colour >= 0 && colour < kChartColors && colormap.intensity[colour] == 1;
    return dark && out_config.fill_colors ? kWhiteIndex : kBlackIndex;
}

uint8_t do_process() {
    write_palette(output_palette, 0, last_chart_index());
    determine_intensity();

    const ChartLayout c = chart_layout();
    // A chart past the kit's coordinates is no shortage of memory: the user
    // can make it fit.
    if (!c.fits()) {
        std::snprintf(msg, kMsgSize, kChartTooLarge, c.bitmap_w, c.bitmap_h, int{INT16_MAX});
        show_err(msg);
        return 1;
    }
    output.stitches_x = i16(c.stitches_x);
    output.stitches_y = i16(c.stitches_y);
    output.width = i16(c.width);
    output.height = i16(c.height);
    Window& out = windowarray[kOutputWindow];
    out.width = out.bitmap_width = i16(c.bitmap_w);
    out.height = out.bitmap_height = i16(c.bitmap_h);
    if (open_window(&out) != 0) {
        mem_err(kWindowName);
        return 1;
    }

    _metaPort* chart = out.port;
    SetPort(chart);
    BackColor(kWhite);
    PenMode(kReplace);
    EraseRect(&chart->portRect);
    SetPort(theport);
    HideCursor();
    EraseRect(&screenR);
    ShowCursor();
    set_pointer(kBusyPointer);

    output.origin_x = i16(c.x0);
    output.origin_y = 0;
    if (out_config.symbols) {
        symbol_font = out_config.numeric ? &numbers_font : &symbols_font;
        fontoff_x = i16((c.sx - symbol_font->glyph_w) / 2 + 1);
        fontoff_y = i16((c.sy - symbol_font->glyph_h) / 2);
    }

    // The bar columns are squares too, white until touched up.
    const int bar_columns = c.bars ? 2 : 0;
    ChartStitches stitches{bar_columns, c.stitches_x + bar_columns, c.stitches_y,
                           std::vector<uint8_t>(size_t(c.stitches_x + bar_columns) * size_t(c.stitches_y), kWhiteIndex)};
    if (!draw_squares(c, chart, stitches)) {
        close_window(&out);
        chart_stitches = {};
        set_pointer(kNormalPointer);
        return 1;
    }
    chart_stitches = std::move(stitches);
    SetPort(chart);
    if (c.g) draw_grid(c);
    if (pattern_repeat.repeats()) draw_repeat_borders(c);
    if (c.bars && c.g) draw_colour_bars(c);
    if (out_config.numbering) draw_numbers(c);
    PenMode(kReplace);
    PenColor(kWhite);
    BackColor(kBlack);
    SetPort(theport);
    set_pointer(kNormalPointer);

    // The bar columns become the first two stitch columns of the chart.
    if (c.bars) {
        output.origin_x = i16(output.origin_x - c.bars);
        output.width = i16(output.width + c.bars);
        output.stitches_x = i16(output.stitches_x + bar_columns);
    }
    draw_back_stitches();
    return 0;
}
