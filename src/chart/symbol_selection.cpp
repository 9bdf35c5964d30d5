#include "chart/symbol_selection.h"

#include <algorithm>
#include <iterator>

#include "chart/vekfont.h"
#include "gridding/grid_geometry.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"

namespace {

// Column 0 holds the swatches, column 1 stands for no symbol, columns 2 to 32
// for symbols 0 to 30; row 0 shows the symbols, row k + 1 kept colour k.
constexpr int kCellWidth = 9, kCellHeight = 7;
constexpr int kColumns = 33;
constexpr int kSymbolCount = 31;
constexpr int kChoiceColumns = kColumns - 1;
constexpr char kEnter = 13, kEscape = 27;

// The table without the swatch column and the symbol row: choice column c is
// symbol c - 1, choice row k kept colour k.
_rect choice_area(const _rect& table) {
    _rect a = table;
    a.Xmin = static_cast<int16_t>(a.Xmin + kCellWidth);
    a.Ymin = static_cast<int16_t>(a.Ymin + kCellHeight);
    return a;
}

// The inside of the cell of symbol s (-1: none) in kept colour k's row.
_rect mark_cell(const _rect& choices, int k, int s) {
    _rect r;
    const int x = choices.Xmin + (s + 1) * kCellWidth, y = choices.Ymin + kCellHeight * k;
    SetRect(&r, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 8),
            static_cast<int16_t>(y + 6));
    return r;
}

// The grid, the symbols over their columns, the swatches and a mark in each
// colour's row, drawn in the current port; the choice area.
_rect draw_table(int count) {
    _metaPort* port = CurrentPort();
    _rect screen = screenR;
    PenColor(lightColor);
    BackColor(darkColor);
    EraseRect(&screen);
    _rect table;
    draw_a_grid(port, &screen, kCellWidth, kCellHeight, kColumns, count + 1, 0, 0, &table);

    for (int16_t j = 0; j < kSymbolCount; ++j) {
        MoveTo(static_cast<int16_t>(table.Xmin + (j + 2) * kCellWidth + 2), static_cast<int16_t>(table.Ymin + 5));
        print_char(j, port, &symbols_font);
    }
    _rect swatch;
    SetRect(&swatch, table.Xmin + 1, table.Ymin + 8, table.Xmin + 8, table.Ymin + 13);
    for (int k = 0; k < count; ++k) {
        PenColor(kept_color_index(k));
        PaintRect(&swatch);
        OffsetRect(&swatch, 0, kCellHeight);
    }
    const _rect choices = choice_area(table);
    PenColor(lightColor);
    for (int k = 0; k < count; ++k) {
        const _rect mark = mark_cell(choices, k, symbol_map[k]);
        PaintRect(&mark);
    }
    return choices;
}

// A button below the choice area from x left to right, its text inside.
_rect draw_button(int left, int right, const _rect& choices, const char* text) {
    _rect r;
    SetRect(&r, static_cast<int16_t>(left), static_cast<int16_t>(choices.Ymax + cY), static_cast<int16_t>(right),
            static_cast<int16_t>(choices.Ymax + 3 * cY));
    frame_rect(&r, 1);
    print_at(static_cast<int16_t>(r.Xmin + cX), static_cast<int16_t>(r.Ymax - cY / 2), text);
    return r;
}

// Marks symbol c - 1 for the kept colour of row r when the press was on one
// of the colours' cells.
void choose(_rect choices, int count) {
    int r, c;
    _rect cell;
    determine_grid_square(&choices, kCellWidth, kCellHeight, &Pt, &r, &c, &cell);
    if (r < 0 || r >= count || c < 0 || c >= kChoiceColumns) return;
    HideCursor();
    const _rect old_mark = mark_cell(choices, r, symbol_map[r]);
    highlight_rect(&old_mark);
    OffsetRect(&cell, choices.Xmin, choices.Ymin);
    InsetRect(&cell, 1, 1);
    highlight_rect(&cell);
    ShowCursor();
    symbol_map[r] = static_cast<int8_t>(c - 1);
}

bool pressed_in(const _rect& r) { return (evnt.eventState & kButtonLeft) && PtInRect(&Pt, &r); }

}  // namespace

uint8_t select_symbols(uint8_t print_only) {
    const int count = colormap.count;
    write_palette(output_palette, 0, last_chart_index());
    _metaPort* previous = nullptr;
    if (!print_only) {
        change_port(theport, &previous);
        restore_screen = 1;
    }
    HideCursor();
    const _rect choices = draw_table(count);
    if (print_only) {
        ShowCursor();
        return 0;
    }
    const _rect ok = draw_button(choices.Xmin, choices.Xmin + 4 * cX, choices, "OK");
    const _rect cancel = draw_button(choices.Xmax - 8 * cX, choices.Xmax, choices, "Cancel");
    TextAlign(1, 1);
    // Two rows clear of the table's top line, whatever the font's height.
    print_at(static_cast<int16_t>((screenR.Xmax - screenR.Xmin) / 2),
             static_cast<int16_t>(choices.Ymin - kCellHeight - 3), "Symbol Selection");
    TextAlign(0, 1);
    ShowCursor();

    int8_t before[kSymbolMapSize];
    std::copy(std::begin(symbol_map), std::end(symbol_map), before);
    uint8_t answer;
    for (;;) {
        get_event_pt();
        const char key = static_cast<char>(evnt.eventChar);
        if (!(evnt.eventState & kButtonLeft) && !key) continue;
        if (pressed_in(ok) || key == kEnter) {
            answer = 0;
            break;
        }
        if (pressed_in(cancel) || key == 'c' || key == 'C' || key == kEscape) {
            std::copy(std::begin(before), std::end(before), symbol_map);
            answer = 1;
            break;
        }
        if (pressed_in(choices)) choose(choices, count);
        wait_for_release();
    }
    // The press that ended the screen must not reach the main loop as a
    // press on whatever it redraws under the pointer.
    wait_for_release();
    PenColor(15);
    BackColor(0);
    SetPort(previous);
    return answer;
}
