#include "gridding/color_reduction_dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "gridding/color_analysis.h"
#include "gridding/grid_geometry.h"
#include "gridding/import_best_colors.h"
#include "gridding/thread_colors.h"
#include "model/full_colors.h"
#include "model/shared_state.h"
#include "model/undo_history.h"
#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

enum : int16_t { kMapping, kKeepRow, kFindRow, kPreview, kOk, kCancel, kBest, kUndo, kRedo };

constexpr int kColumns = 20;  // ranks 0 to 19, the most frequent on the left
constexpr int kCellWidth = 9, kCellHeight = 5;
constexpr int kBarHeight = 25;  // of the most frequent colour, without its frame
constexpr uint32_t kBlinkMillis = 150;
constexpr uint8_t kAnswerOk = 0, kAnswerCancel = 1;
constexpr int kProposedWithoutChoice = 6;  // as at start

constexpr uint32_t kCellFlags = GAD_BUTTON | GAD_FIXED_RECT | GAD_NO_HIGHLIGHT;
constexpr uint32_t kButtonFlags = GAD_BUTTON | GAD_KEEP_BUFFER | GAD_FRAME | GAD_TEXT;

char preview_text[] = "PREVIEW";
char ok_text[] = " OK ";
char cancel_text[] = "CANCEL";
char best_text[] = "BEST";

constexpr Gadget cells(const char* label, int16_t label_rise, uint32_t flags, Gadget* next) {
    Gadget g{};
    g.next = next;
    g.label = label;
    g.label_rise = label_rise;
    g.flags = flags;
    return g;
}

// N counts the terminating zero, so "PREVIEW" gives max_chars 7. lay_out computes button positions
// from this number.
template <size_t N>
constexpr Gadget button(char (&text)[N], char key, uint32_t flags, Gadget* next) {
    Gadget g{};
    g.next = next;
    g.text = text;
    g.max_chars = static_cast<int16_t>(N - 1);
    g.key = key;
    g.pen = g.back = -1;
    g.flags = flags;
    return g;
}

// Undo and Redo have keys only: parked nowhere, never drawn.
constexpr Gadget key_only(char key, Gadget* next) {
    Gadget g{};
    g.next = next;
    g.key = key;
    g.rect = {-1, -1, -1, -1};
    g.flags = GAD_BUTTON | GAD_FIXED_RECT | GAD_NO_HIGHLIGHT;
    return g;
}
constexpr char kCtrlY = 25, kCtrlZ = 26;

Gadget gadgets[kRedo + 1] = {
    cells("", 0, kCellFlags, &gadgets[kKeepRow]),
    cells("Keep", 0, kCellFlags, &gadgets[kFindRow]),
    cells("Find", -1, kCellFlags | GAD_IMMEDIATE, &gadgets[kPreview]),
    button(preview_text, 0, kButtonFlags | GAD_NO_HIGHLIGHT | GAD_IMMEDIATE, &gadgets[kOk]),
    button(ok_text, '\r', kButtonFlags, &gadgets[kCancel]),
    button(cancel_text, 'c', kButtonFlags, &gadgets[kBest]),
    button(best_text, 'b', kButtonFlags, &gadgets[kUndo]),
    key_only(kCtrlZ, &gadgets[kRedo]),
    key_only(kCtrlY, nullptr),
};

// What a choice in the dialog changes: the kept colours, their mapping and
// the palettes made from them (BEST also the picture's own colours).
struct Choices {
    ColorMap colors;
    _palData preview[kPreviewPaletteSize], output[kOutputPaletteSize], load[kLoadPaletteSize];
    int best;
};

Choices choices_now() {
    Choices c;
    std::memcpy(&c.colors, &colormap, sizeof colormap);  // padding too, for the comparison
    std::copy(std::begin(preview_palette), std::end(preview_palette), c.preview);
    std::copy(std::begin(output_palette), std::end(output_palette), c.output);
    std::copy(std::begin(load_palette), std::end(load_palette), c.load);
    c.best = import_best_colors;
    return c;
}

// The choices made since the dialog opened, for Ctrl+Z and Ctrl+Y (or
// Shift+Ctrl+Z) until OK or CANCEL.
UndoHistory choices_made;

// The import picture's pixels, row by row; BEST repaints them.
std::vector<uint8_t> picture_pixels() {
    std::vector<uint8_t> pixels;
    const _metaPort* port = windowarray[kImportWindow].port;
    if (!port || !port->portBMap) return pixels;
    const _bitmap& b = *port->portBMap;
    pixels.reserve(static_cast<size_t>(b.pixWidth) * static_cast<size_t>(b.pixHeight));
    for (int y = 0; y < b.pixHeight; ++y) pixels.insert(pixels.end(), b.rowTable[0][y], b.rowTable[0][y] + b.pixWidth);
    return pixels;
}

void put_picture_pixels(const std::vector<uint8_t>& pixels) {
    const _metaPort* port = windowarray[kImportWindow].port;
    if (!port || !port->portBMap) return;
    const _bitmap& b = *port->portBMap;
    if (pixels.size() != static_cast<size_t>(b.pixWidth) * static_cast<size_t>(b.pixHeight)) return;
    for (int y = 0; y < b.pixHeight; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * b.pixWidth, b.pixWidth, b.rowTable[0][y]);
}

// pixels_before: the picture before the choice, when it may have repainted it.
void remember_choice(const Choices& before, const std::vector<uint8_t>* pixels_before = nullptr) {
    const Choices after = choices_now();
    std::vector<uint8_t> pixels_after = pixels_before ? picture_pixels() : std::vector<uint8_t>{};
    const bool repainted = pixels_before && pixels_after != *pixels_before;
    if (!repainted && std::memcmp(&before, &after, sizeof before) == 0) return;
    UndoStep step;
    if (repainted) step.records.push_back({put_picture_pixels, *pixels_before, std::move(pixels_after)});
    step.records.push_back(record_change(colormap, before.colors));
    step.records.push_back(record_change(preview_palette, before.preview));
    step.records.push_back(record_change(output_palette, before.output));
    step.records.push_back(record_change(load_palette, before.load));
    step.records.push_back(record_change(import_best_colors, before.best));
    choices_made.record(std::move(step));
}

constexpr int16_t kDialogWidth = 242, kDialogHeight = 172;

Window dialog = [] {
    Window w{};
    w.title = "";
    w.width = kDialogWidth;
    w.height = kDialogHeight;
    w.flags = WIN_OWN_BITMAP | WIN_OWN_PORT | WIN_NO_TITLE | WIN_NO_CLOSE_BOX | WIN_FIXED | WIN_UNLISTED;
    w.palette = load_palette;
    return w;
}();

// At the top left of screens up to 640 x 480, which it was laid out for; in
// the middle of larger ones, as the other dialogs stand.
void place_dialog() {
    const int width = screenR.Xmax + 1, height = screenR.Ymax + 1;
    const bool larger = width > 640 || height > 480;
    // The frame adds a pixel on every side.
    dialog.left = static_cast<int16_t>(larger ? (width - kDialogWidth - 2) / 2 : 10);
    dialog.top = static_cast<int16_t>(larger ? (height - kDialogHeight - 2) / 2 : 0);
    dialog.width = kDialogWidth;
    dialog.height = kDialogHeight;
}

// The 20 most frequent colours as bars above the Keep row, the most frequent
// kBarHeight pixels inside its frame.
void draw_bars(const _rect& row) {
    const int32_t most = colormap.counts[colormap.sorted[0]];
    _penState pen;
    GetPenState(&pen);
    PenMode(0);
    PenPattern(1);
    HideCursor();
    for (int i = 0; i < kColumns; ++i) {
        // 64 bits: the product overflows for a colour of some 86 million pixels.
        const int32_t count = colormap.counts[colormap.sorted[i]];
        // With 200 pixels for the top colour, a count of 50 gives 50 * 25 / 200 = 6. A count of 0
        // still leaves a bar two pixels high, which is just its frame. The test of most avoids
        // dividing by zero when nothing was counted.
        const int h = most ? static_cast<int>(int64_t{count} * kBarHeight / most) : 0;
        _rect bar;
        SetRect(&bar, row.Xmin + kCellWidth * i + 1, row.Ymin - 4 - h, row.Xmin + kCellWidth * i + 8, row.Ymin - 2);
        PenColor(colormap.sorted[i]);
        PaintRect(&bar);
        PenColor(greyishColor);
        FrameRect(&bar);
    }
    ShowCursor();
    SetPenState(&pen);
}

// The column of the cell gadget g under Pt; -1 outside the 20 columns.
int column_under_pointer(Gadget& g, int* row) {
    int col;
    _rect cell;
    // Sets row and col to -1 when Pt is outside the gadget. The cell it also returns is relative
    // to the grid and not needed here.
    determine_grid_square(&g.rect, kCellWidth, kCellHeight, &Pt, row, &col, &cell);
    return col >= 0 && col < kColumns ? col : -1;
}

// A dropped colour is given to the kept colour of row k by hand.
void map_by_hand(int i, int k, _rect* grid) {
    // Rows below the last kept colour have nothing to map to, and a kept colour always stands for
    // itself here. A later change in the Keep row maps to the nearest kept colours again and so
    // replaces choices made by hand.
    if (k >= colormap.count || colormap.map[i] == k || colormap.keep[i]) return;
    // The mark's row is read from colormap.map, so the old mark has to be erased before the entry
    // changes.
    drawmapgad(i, grid, 0);
    colormap.map[i] = static_cast<int16_t>(k);
    drawmapgad(i, grid, 1);
    // Only this index looks different in the preview. The output palette depends on the kept
    // colours alone and needs no update.
    preview_palette[colormap.sorted[i]] = load_palette[colormap.sorted[colormap.kept[k]]];
}

void toggle_keep(int i, _rect* row, _rect* grid) {
    // As many as the display can draw apart from the chart's fixed entries.
    if (!colormap.keep[i] && colormap.count >= max_kept_colors()) return;
    // Has to change before new_keepcolors, which derives count and kept from keep. That call also
    // redraws the swatches and the marks that moved.
    colormap.keep[i] = !colormap.keep[i];
    drawkeepgad(i, row, colormap.keep[i]);
    new_keepcolors(grid, 1);
}

// While the button is held the colour's pixels blink white in the picture.
void find_colour(int i) {
    const uint8_t index = colormap.sorted[i];
    screen_to_viewport(&dialog);
    window_to_front(&windowarray[kImportWindow], 1);
    // Every round ends by writing the colour from load_palette, so the entry is right again
    // whenever the loop stops. A release is acted on at the end of a round, up to about 300 ms
    // later.
    while (evnt.eventState & kButtonLeft) {
        WritePalette(palette_type, index, index, &default_palette[15]);
        KitDelay(kBlinkMillis);
        get_event_pt();
        WritePalette(palette_type, index, index, &load_palette[index]);
        KitDelay(kBlinkMillis);
        get_event_pt();
    }
    window_to_front(&dialog, 1);
}

// While the button is held the picture is shown alone, in its reduced colours.
void preview() {
    screen_to_viewport(&dialog);
    BackColor(0);
    HideCursor();
    EraseRect(&screenR);
    window_to_front(&windowarray[kImportWindow], 1);
    // The pixels keep their indices; each index merely shows the kept colour it is mapped to, as
    // set by move_to_palettes and map_by_hand.
    write_palette(preview_palette, 0, kPreviewPaletteSize - 1);
    wait_for_release();
    // Cleared before the palette goes back, so that the picture does not turn to its full colours
    // in view.
    EraseRect(&screenR);
    write_palette(load_palette, 0, kLoadPaletteSize - 1);
    window_to_front(&dialog, 1);
    ShowCursor();
}

// The grid and the two rows of cells, from which the buttons are placed.
struct Layout {
    _rect grid, keep_row, find_row;
};

Layout lay_out() {
    Layout l;
    draw_a_grid(theport, &dialog.box, kCellWidth, kCellHeight, kColumns, kMaxKeptColors, 12, 10, &l.grid);
    SetRect(&l.keep_row, l.grid.Xmin, l.grid.Ymin - 7, l.grid.Xmax, l.grid.Ymin - 2);
    draw_a_grid(theport, &l.keep_row, kCellWidth, kCellHeight, kColumns, 1, 0, 0, &l.keep_row);
    SetRect(&l.find_row, l.grid.Xmin, l.grid.Ymax + 2, l.grid.Xmax, l.grid.Ymax + 7);
    draw_a_grid(theport, &l.find_row, kCellWidth, kCellHeight, kColumns, 1, 0, 0, &l.find_row);
    gadgets[kMapping].rect = l.grid;
    gadgets[kKeepRow].rect = l.keep_row;
    gadgets[kFindRow].rect = l.find_row;
    for (int16_t g : {kMapping, kKeepRow, kFindRow}) set_gadget(&gadgets[g], -1, -1);

    const int y = dialog.box.Ymax - 2;
    set_gadget(&gadgets[kPreview], l.grid.Xmin - 20, y);
    set_gadget(&gadgets[kCancel], l.grid.Xmax + cX - cX * gadgets[kCancel].max_chars, y);
    set_gadget(&gadgets[kOk], gadgets[kCancel].rect.Xmin - (gadgets[kOk].max_chars + 2) * cX, y);
    // Between PREVIEW and OK.
    set_gadget(&gadgets[kBest], (gadgets[kPreview].rect.Xmax + gadgets[kOk].rect.Xmin) / 2 -
                                    gadgets[kBest].max_chars * cX / 2, y);
    return l;
}

// Everything but the window itself, on the screen port with the dialog's
// pen and back colours and the pointer hidden.
Layout draw_dialog() {
    EraseRect(&dialog.frame);
    dialog.gadgets = gadgets;
    TextAlign(1, 1);
    print_at(dialog.frame.Xmin + (dialog.frame.Xmax - dialog.frame.Xmin) / 2, dialog.frame.Ymin + cY + 1,
             "Import Color Reduction");
    TextAlign(0, 1);
    // The bars and marks below need the rectangles found here.
    Layout l = lay_out();
    draw_bars(l.keep_row);
    for (int i = 0; i < kColumns; ++i) {
        if (colormap.keep[i]) drawkeepgad(i, &l.keep_row, 1);
        drawmapgad(i, &l.grid, 1);
    }
    return l;
}

// Everything drawn again on the choices as they now are.
void redraw_dialog(Layout& l) {
    write_palette(load_palette, 0, kLoadPaletteSize - 1);
    PenColor(darkColor);
    BackColor(lightColor);
    HideCursor();
    l = draw_dialog();
    ShowCursor();
    new_keepcolors(&l.grid, 0);
}

// The colours that make the chart look most like the picture, as many as
// are kept (or proposed when none are), with the chosen maker's threads; the
// dialog is drawn again on them.
void choose_best(Layout& l) {
    int n = colormap.count ? colormap.count : colormap.proposed;
    if (n < 1) n = kProposedWithoutChoice;
    choose_import_best_colors(n, load_threads(thread_maker, nullptr));
    redraw_dialog(l);
}

void take_back_or_again(Layout& l, bool again) {
    const UndoStep* step = again ? choices_made.redo() : choices_made.undo();
    if (!step) return;
    for (const RecordChange& change : step->records) change.restore(again ? change.after : change.before);
    redraw_dialog(l);
}

// The dialog's events until OK or CANCEL; the answer.
uint8_t run_dialog(Layout& l, const _palData (&output_before)[kOutputPaletteSize]) {
    for (;;) {
        wait_for_gadget(gadgets);
        int row = 0;
        const Choices before = choices_now();
        switch (gadget_selected) {
        case kMapping:
            if (const int i = column_under_pointer(gadgets[kMapping], &row); i >= 0) map_by_hand(i, row, &l.grid);
            break;
        case kKeepRow:
            if (const int i = column_under_pointer(gadgets[kKeepRow], &row); i >= 0)
                toggle_keep(i, &l.keep_row, &l.grid);
            break;
        case kFindRow:
            if (const int i = column_under_pointer(gadgets[kFindRow], &row); i >= 0) find_colour(i);
            break;
        case kPreview:
            preview();
            break;
        case kBest: {
            const std::vector<uint8_t> pixels = picture_pixels();
            choose_best(l);
            remember_choice(before, &pixels);
            continue;
        }
        case kUndo:
            take_back_or_again(l, (evnt.eventState & kShiftBits) != 0);
            continue;
        case kRedo:
            take_back_or_again(l, true);
            continue;
        case kOk:
            return kAnswerOk;
        case kCancel:
            std::copy(std::begin(output_before), std::end(output_before), output_palette);
            return kAnswerCancel;
        default:
            show_err("Unknown gadget selected");
        }
        remember_choice(before);
    }
}

}  // namespace

// BEST pressed, or the Best colours taken back, and kept by OK: the rule the
// next imports follow.
void remember_rule(bool opened_with_best) {
    const bool best_now = import_best_colors > 0;
    if (best_now != opened_with_best) import_color_rule = best_now ? ImportColorRule::best : ImportColorRule::frequent;
}

uint8_t set_impconfig(bool best_colors_first) {
    write_palette(load_palette, 0, kLoadPaletteSize - 1);
    _palData output_before[kOutputPaletteSize];
    std::copy(std::begin(output_palette), std::end(output_palette), output_before);

    SetPort(theport);
    HideCursor();
    EraseRect(&screenR);
    restore_screen = 1;
    place_dialog();
    dialog.bitmap_width = dialog.width;
    dialog.bitmap_height = dialog.height;
    PenColor(darkColor);
    BackColor(lightColor);
    uint8_t answer = kAnswerCancel;
    if (open_window(&dialog)) {
        ShowCursor();
        show_err("Can't open config window");
    } else {
        SetPort(theport);
        Layout l = draw_dialog();
        ShowCursor();
        new_keepcolors(&l.grid, 0);
        choices_made.clear();
        if (best_colors_first) {
            const Choices before = choices_now();
            const std::vector<uint8_t> pixels = picture_pixels();
            choose_best(l);
            remember_choice(before, &pixels);
        }
        const bool opened_with_best = import_best_colors > 0;
        answer = run_dialog(l, output_before);
        if (answer == kAnswerOk) remember_rule(opened_with_best);
        close_window(&dialog);
    }
    SetPort(theport);
    PenColor(15);
    BackColor(0);
    return answer;
}
