/*
 * Lets the user recolour single stitches: a palette window sets touchup_color, and a press on an
 * image window paints the stitch under the pointer in that window's bitmap, keeps the change for
 * undo and copies it to the screen. Drawing the palette fills in palette_grid, which the hit tests
 * for swatches and tools rely on, so it has to come before a click is handled. touchup() leaves
 * the square's place in two shared rectangles, and touchup_to_screen() copies from those. With the
 * back-stitch tool chosen, the press goes to sew_back_stitch() instead.
 */
#include "editing/touchup.h"

#include <algorithm>

#include "chart/chart_renderer.h"
#include "chart/vekfont.h"
#include "editing/back_stitch_tool.h"
#include "editing/undo_steps.h"
#include "gridding/grid_geometry.h"
#include "model/dimensions.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

int16_t touchup_color = 0;
_rect touchup_stitch;
Window* touchup_window = nullptr;

namespace {

constexpr int16_t kPointerShape = 2;
constexpr int kSwatchWidth = 12;
constexpr int kSwatchHeight = 10;
constexpr int kSwatchesPerRow = 16;
// Under the swatches, the two tools: stitch and back stitch.
constexpr int kToolRowHeight = 12;
constexpr int kToolWidth = 24;

Window palette_window = [] {
    Window w{};
    w.title = "Palette";
    w.left = 50;
    w.top = 80;
    w.flags = WIN_SAVE_UNDER | WIN_OWN_PORT;
    w.refresh = show_palette_imagery;
    w.close = close_touchup_palette;
    w.pointer_style = kPointerShape;
    return w;
}();
int16_t palette_first;
int16_t palette_count;
int16_t palette_rows;
_rect palette_grid;
// touchup_stitch moved to screen coordinates. The two are set together and have the same size, as
// the copy to the screen needs.
_rect touchup_screen_rect;

// The touch-up pointer: a ring seven pixels across, hot spot in its middle,
// drawn black with a white ring inside.
constexpr uint16_t kOuterRing[16] = {0x7C00, 0xFE00, 0xEE00, 0xC600, 0xEE00, 0xFE00, 0x7C00};
constexpr uint16_t kInnerRing[16] = {0x0000, 0x3800, 0x6C00, 0x4400, 0x6C00, 0x3800};

// The swatch of the colour `index` places from the first, inside its cell's lines.
_rect swatch_rect(int index) {
    // Index 18 is column 2 of row 1: its cell starts 24 right and 10 down, and the swatch spans 25
    // to 35 across and 11 to 19 down, clear of the grid lines.
    const int16_t left = static_cast<int16_t>(palette_grid.Xmin + (index % kSwatchesPerRow) * kSwatchWidth);
    const int16_t top = static_cast<int16_t>(palette_grid.Ymin + (index / kSwatchesPerRow) * kSwatchHeight);
    return {static_cast<int16_t>(left + 1), static_cast<int16_t>(top + 1),
            static_cast<int16_t>(left + kSwatchWidth - 1), static_cast<int16_t>(top + kSwatchHeight - 1)};
}

// The mark of the chosen colour is an exclusive-or frame: drawn twice it is gone.
void toggle_mark(const _rect& swatch) {
    PenMode(2);
    PenColor(15);
    FrameRect(&swatch);
    PenMode(0);
}

// Tool 0 (stitch) or 1 (back stitch) in the row under the swatches.
_rect tool_rect(int tool) {
    // Tool 0 spans 0 to 23 from the grid's left edge and tool 1 spans 25 to 48, leaving a pixel
    // between their frames.
    const int16_t left = static_cast<int16_t>(palette_grid.Xmin + tool * (kToolWidth + 1));
    const int16_t top = static_cast<int16_t>(palette_grid.Ymax + 2);
    return {left, top, static_cast<int16_t>(left + kToolWidth - 1), static_cast<int16_t>(top + kToolRowHeight - 3)};
}

// A filled square for the stitch tool, a slanting line for the back stitch.
void draw_tools() {
    for (int tool = 0; tool < 2; ++tool) {
        const _rect cell = tool_rect(tool);
        PenColor(7);
        FrameRect(&cell);
        const int16_t mx = static_cast<int16_t>((cell.Xmin + cell.Xmax) / 2), my = static_cast<int16_t>((cell.Ymin + cell.Ymax) / 2);
        PenColor(15);
        if (tool == 0) {
            const _rect square = {static_cast<int16_t>(mx - 3), static_cast<int16_t>(my - 3), static_cast<int16_t>(mx + 3),
                                  static_cast<int16_t>(my + 3)};
            PaintRect(&square);
        } else {
            MoveTo(static_cast<int16_t>(mx - 8), static_cast<int16_t>(cell.Ymax - 2));
            LineTo(static_cast<int16_t>(mx + 8), static_cast<int16_t>(cell.Ymin + 2));
        }
    }
    // The mark lies one pixel inside the cell's frame; choose_tool() must toggle exactly this
    // rectangle to take it away.
    _rect chosen = tool_rect(back_stitch_tool_chosen ? 1 : 0);
    InsetRect(&chosen, 1, 1);
    toggle_mark(chosen);
}

// A press in the tool row chooses the tool under it; false when it lies elsewhere.
bool choose_tool() {
    for (int tool = 0; tool < 2; ++tool) {
        const _rect cell = tool_rect(tool);
        if (!PtInRect(&Pt, &cell)) continue;
        wait_for_release();
        HideCursor();
        // The old mark is toggled off before the flag changes, since the flag tells where it is.
        // Choosing the same tool again toggles one mark off and on, so it stays.
        _rect chosen = tool_rect(back_stitch_tool_chosen ? 1 : 0);
        InsetRect(&chosen, 1, 1);
        toggle_mark(chosen);
        back_stitch_tool_chosen = tool == 1;
        chosen = tool_rect(tool);
        InsetRect(&chosen, 1, 1);
        toggle_mark(chosen);
        ShowCursor();
        return true;
    }
    return false;
}

}  // namespace

void open_touchup_palette(int16_t first, int16_t last) {
    palette_first = first;
    palette_count = static_cast<int16_t>(last - first + 1);
    // Rounded up to whole rows: 22 colours give (22 + 15) / 16 = 2 rows, so the window is 193 wide
    // and 2 * 10 + 1 + 12 = 33 high.
    palette_rows = static_cast<int16_t>((palette_count + kSwatchesPerRow - 1) / kSwatchesPerRow);
    palette_window.width = static_cast<int16_t>(std::min<int>(palette_count, kSwatchesPerRow) * kSwatchWidth + 1);
    // A palette of four colours or fewer would be narrower than the two tools, which need 51
    // pixels.
    palette_window.width = std::max<int16_t>(palette_window.width, 2 * (kToolWidth + 1) + 1);
    palette_window.height = static_cast<int16_t>(palette_rows * kSwatchHeight + 1 + kToolRowHeight);

    if (open_window(&palette_window)) {
        show_err("Can't open the touchup window");
    } else {
        // The present colour must have a swatch here: get_touchup_color() toggles the mark at its
        // place, and for a colour outside the range that would draw a stray frame.
        if (touchup_color < first) touchup_color = first;
        if (touchup_color > last) touchup_color = last;
        show_palette_imagery(&palette_window);  // which also makes it touchup_window
        SetPort(theport);
    }
    DefineCursor(kPointerShape, 3, 3, kOuterRing, kInnerRing);
}

void show_palette_imagery(Window* w) {
    _metaPort* previous;
    change_port(w->port, &previous);
    MovePortTo(w->box.Xmin, w->box.Ymin);
    ClipRect(&w->viewport);
    PenColor(15);
    BackColor(0);
    HideCursor();
    EraseRect(&w->viewport);
    PenMode(0);

    // The tool row is kept out of the area handed to the grid, so that it stays free below the
    // swatches.
    _rect area = w->port->portRect;
    area.Ymax = static_cast<int16_t>(area.Ymax - kToolRowHeight);
    // Rows of 16 swatches: the 22 colours of a 256-colour display take two.
    const int16_t columns = static_cast<int16_t>(std::min<int>(palette_count, kSwatchesPerRow));
    draw_a_grid(w->port, &area, kSwatchWidth, kSwatchHeight, columns, palette_rows, 0, 0, &palette_grid);
    for (int i = 0; i < palette_count; ++i) {
        const _rect swatch = swatch_rect(i);
        PenColor(palette_first + i);
        PaintRect(&swatch);
        if (palette_first + i == touchup_color) toggle_mark(swatch);
    }
    draw_tools();

    ShowCursor();
    set_pointer(w->pointer_style);
    touchup_window = w;
    SetPort(previous);
}

void close_touchup_palette(Window* w) {
    close_window(w);
    set_pointer(0);
    // back_stitch_tool_chosen is left as it is, so a palette opened again marks the same tool;
    // unpick_back_stitch() checks this pointer as well and does nothing while it is null.
    touchup_window = nullptr;
}

void get_touchup_color() {
    if (!(palette_window.flags & WIN_OPEN)) return;
    _metaPort* previous;
    change_port(palette_window.port, &previous);
    // The grid and tool cells are in the palette port's coordinates, so the event is read again
    // with this offset before the hit tests. The offset is cleared and the event read once more at
    // the end, or later code would get a shifted Pt.
    evnt_offset = {palette_window.viewport.Xmin, palette_window.viewport.Ymin};
    get_event_pt();

    if (!choose_tool() && PtInRect(&Pt, &palette_grid)) {
        wait_for_release();
        int row, col;
        _rect cell;
        determine_grid_square(&palette_grid, kSwatchWidth, kSwatchHeight, &Pt, &row, &col, &cell);
        // A point on the grid's right or bottom edge lies past the last swatch.
        const int index = row * kSwatchesPerRow + col;
        // The last row may be part empty: with 22 colours, row 1 column 6 gives index 22 and is
        // ignored.
        if (row >= 0 && col >= 0 && col < kSwatchesPerRow && index < palette_count) {
            HideCursor();
            // A press on the swatch already chosen toggles its mark twice, which leaves it in
            // place.
            toggle_mark(swatch_rect(index));
            toggle_mark(swatch_rect(touchup_color - palette_first));
            ShowCursor();
            touchup_color = static_cast<int16_t>(index + palette_first);
        }
    }

    evnt_offset = {0, 0};
    SetPort(previous);
    get_event_pt();
}

void touchup(Window* w) {
    if (!(palette_window.flags & WIN_OPEN) || !(evnt.eventState & kButtonLeft) || !PtInRect(&Pt, &w->box) ||
        !w->dims)
        return;
    if (back_stitch_tool_chosen) return sew_back_stitch(w);
    const Dimensions& d = *w->dims;
    // A size of 0 would divide by zero; such an image has no stitches to touch.
    if (d.stitch_size_x < 1 || d.stitch_size_y < 1) return;
    // Pointer position within the stitch area. With Pt.X 153, viewport.Xmin 20, box.Xmin 100 and
    // origin_x 5, px is 68.
    const int px = Pt.X + w->viewport.Xmin - (w->box.Xmin + d.origin_x);
    const int py = Pt.Y + w->viewport.Ymin - (w->box.Ymin + d.origin_y);
    // Negative values must go before the division, which rounds toward zero and would count a
    // point just left of the area as the first stitch.
    if (px < 0 || py < 0 || px >= d.width || py >= d.height) return;

    // Down to the stitch's first pixel, back in bitmap coordinates: px 68 with stitches of 10 and
    // origin 5 gives 60 + 5 = 65.
    const int16_t x = static_cast<int16_t>(px / d.stitch_size_x * d.stitch_size_x + d.origin_x);
    const int16_t y = static_cast<int16_t>(py / d.stitch_size_y * d.stitch_size_y + d.origin_y);
    // With grid lines the rectangle first takes in the lines on both sides, 65 to 75, and the
    // inset leaves 66 to 74. Without them the stitch fills 65 to 74.
    if (d.grid_lines == 1) {
        touchup_stitch = {x, y, static_cast<int16_t>(x + d.stitch_size_x), static_cast<int16_t>(y + d.stitch_size_y)};
        InsetRect(&touchup_stitch, 1, 1);
    } else {
        touchup_stitch = {x, y, static_cast<int16_t>(x + d.stitch_size_x - 1),
                          static_cast<int16_t>(y + d.stitch_size_y - 1)};
    }
    touchup_screen_rect = touchup_stitch;
    OffsetRect(&touchup_screen_rect, static_cast<int16_t>(w->box.Xmin - w->viewport.Xmin),
               static_cast<int16_t>(w->box.Ymin - w->viewport.Ymin));

    _metaPort* previous;
    change_port(w->port, &previous);
    HideCursor();
    // The old pixels must be kept before the paint, and the new ones read after the redraw, so
    // that undo and redo bring back the symbol along with the colour.
    stroke_square_before(w, touchup_stitch);
    PenColor(touchup_color);
    PaintRect(&touchup_stitch);
    if (w->touchup_redraw) w->touchup_redraw(w, touchup_stitch);
    stroke_square_after(w, touchup_stitch);
    // The chart also holds a colour value per stitch, addressed by column and row. The change
    // joins the same pending step as the pixels, so both are undone together.
    if (w == &windowarray[kOutputWindow])
        stroke_chart_stitch(px / d.stitch_size_x, py / d.stitch_size_y, static_cast<uint8_t>(touchup_color));
    touchup_to_screen(w);
    ShowCursor();
    SetPort(previous);
}

// Runs after touchup() has filled the square with the plain colour, and draws over it. The square
// starts inside the grid line, so grid_lines is taken off to measure the glyph's x from the line;
// the bottom edge is the same with or without lines and needs no such correction.
void output_touchup_redraw(Window* w, _rect square) {
    const int kept = kept_color_at(touchup_color);
    // Only kept colours have a switch and a symbol.
    if (kept >= 0) {
        _metaPort* previous;
        change_port(w->port, &previous);
        if (!out_config.color_on[kept]) {
            PenColor(lightColor);
            PaintRect(&square);
        } else if (out_config.symbols) {
            // Where the chart renderer put the glyph in the square around it.
            MoveTo(static_cast<int16_t>(square.Xmin + fontoff_x - output.grid_lines),
                   static_cast<int16_t>(square.Ymax - fontoff_y));
            HideCursor();
            print_char_in(out_config.numeric ? static_cast<int16_t>(kept) : symbol_map[kept], w->port, symbol_font,
                          symbol_ink(touchup_color));
            ShowCursor();
        }
        SetPort(previous);
    }
    touchup_to_screen(w);
}

// Works on the square touched last, so w must be the window it was touched in. When a window in
// front covers part of it, nothing is copied, but w's bitmap still holds the new square.
void touchup_to_screen(Window* w) {
    if (covered_in_front(w, &touchup_screen_rect)) return;
    _rect clip;
    // A stitch at the edge of the view may reach past the window's box; the copy is clipped to the
    // part inside.
    if (!InceptRect(&touchup_screen_rect, &w->box, &clip)) return;
    CopyBits(w->port->portBMap, thebitmap, &touchup_stitch, &touchup_screen_rect, &clip, 0);
}
