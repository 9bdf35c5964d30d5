#include "gridding/gridding_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gridding/gauge_dialog.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"
#include "toolkit/xy_requester.h"

namespace {

constexpr int kFields = 4;
constexpr int16_t kGauge = XY_NO_GRID + 1;  // after the requester's own gadgets
constexpr int kDefaultSquare = 8;

Gadget gauge_button;

void erase_screen() {
    SetPort(theport);
    HideCursor();
    EraseRect(&screenR);
    ShowCursor();
}

// A value too long for the field shows as the largest the field holds, so
// that the text never runs past the field's buffer.
void show_number(Gadget* field, long value) {
    // Ends as ten to the power max_chars: with max_chars 3 it is 1000, so 1234 is shown as 999.
    // The buffer needs max_chars + 1 bytes for the closing zero.
    long largest = 1;
    for (int i = 0; i < field->max_chars; ++i) largest *= 10;
    std::snprintf(field->text, field->max_chars + 1, "%ld", std::min(value, largest - 1));
}

// The number the user typed into a field; nothing below 1 is taken.
long edited_value(Gadget* field) {
    // atol gives 0 for empty or non-numeric text; that becomes 1 here and in the field, so callers
    // can divide by the result.
    long value = std::atol(field->text);
    if (value < 1) {
        value = 1;
        show_number(field, value);
    }
    return value;
}

// Stores the fields that pass their check, in order, up to the first that fails.
void store_fields(Gadget* fields, Dimensions* d) {
    // Same order as the gadgets: fields 0 to 3 must be XY_FIRST_X, XY_FIRST_Y, XY_SECOND_X and
    // XY_SECOND_Y.
    int16_t* const values[kFields] = {&d->stitches_x, &d->stitches_y, &d->stitch_size_x, &d->stitch_size_y};
    static const char* const names[kFields] = {"stitches X", "stitches Y", "stitch size X", "stitch size Y"};
    for (int i = 0; i < kFields; ++i) {
        const long value = std::atol(fields[i].text);
        if (edit_dim(static_cast<int>(value), names[i])) return;
        *values[i] = static_cast<int16_t>(value);
    }
}

// A stitch's share of one side in pixels: whole, or to two decimals.
std::string pixels_per_stitch(int size, long stitches) {
    char text[24];
    if (size % stitches == 0)
        std::snprintf(text, sizeof text, "%ld", size / stitches);
    else
        std::snprintf(text, sizeof text, "%.2f", double(size) / double(stitches));
    return text;
}

// Under the dialog, how much of the picture one stitch of the stitches the
// fields hold covers.
void show_coverage(const Window& w, Gadget* g, const Dimensions& d) {
    std::string line = stitch_coverage_text(d, std::atol(g[XY_FIRST_X].text), std::atol(g[XY_FIRST_Y].text));
    if (editor_gauge)
        line += ", gauge " + std::to_string(editor_gauge->stitches) + "/" + std::to_string(editor_gauge->rows);
    _metaPort* previous;
    change_port(theport, &previous);
    HideCursor();
    const int16_t baseline = static_cast<int16_t>(w.frame.Ymax + cY + 2);
    const _rect strip = {screenR.Xmin, static_cast<int16_t>(baseline - cY), screenR.Xmax, static_cast<int16_t>(baseline + 2)};
    EraseRect(&strip);
    PenColor(15);
    // Centred under the frame, as the heading is over it.
    const int left = (w.frame.Xmin + w.frame.Xmax + 1) / 2 - StringWidth(line.c_str()) / 2;
    print_at(static_cast<int16_t>(std::max<int>(screenR.Xmin, left)), baseline, line.c_str());
    ShowCursor();
    SetPort(previous);
}

}  // namespace

std::string stitch_coverage_text(const Dimensions& d, long across, long down) {
    if (across < 1 || down < 1) return "";
    return "One stitch covers " + pixels_per_stitch(d.width, across) + " x " + pixels_per_stitch(d.height, down) +
           " pixels";
}

uint8_t edit_dim(int value, const char* name) {
    if (value > 0) return 0;
    std::snprintf(msg, sizeof msg, "The %s dimension is invalid", name);
    show_err(msg);
    last_gad = nullptr;  // the dialog stays open
    return 1;
}

// With a gauge, the stitches down and both stitch sizes follow the
// stitches across, so that stitches have the gauge's shape.
void follow_gauge(Gadget* g, const Dimensions& d) {
    if (!editor_gauge) return;
    Dimensions shaped = d;
    shaped.stitches_x = static_cast<int16_t>(edited_value(&g[XY_FIRST_X]));
    fit_rows_to_gauge(shaped, *editor_gauge);
    show_number(&g[XY_FIRST_Y], shaped.stitches_y);
    show_number(&g[XY_SECOND_X], shaped.stitch_size_x);
    show_number(&g[XY_SECOND_Y], shaped.stitch_size_y);
}

// The chart's squares take the gauge's shape, or square ones again when the
// gauge is taken away.
void shape_chart_squares(bool had_gauge) {
    if (editor_gauge) {
        int x, y;
        gauge_square(*editor_gauge, x, y);
        output.stitch_size_x = static_cast<int16_t>(x);
        output.stitch_size_y = static_cast<int16_t>(y);
    } else if (had_gauge) {
        output.stitch_size_x = output.stitch_size_y = kDefaultSquare;
    }
}

// The Gauge button beside the requester's own: on the bottom row, left.
void add_gauge_button(Window* w) {
    text_button(&gauge_button, "Gauge", 'g', nullptr);
    w->gadgets[XY_NO_GRID].next = &gauge_button;
    _metaPort* previous;
    change_port(theport, &previous);
    set_gadget(&gauge_button, w->box.Xmin + cX, w->box.Ymax - 3);
    SetPort(previous);
}

uint8_t set_stitch_size(Dimensions* d) {
    graphics_defaults(nullptr);
    erase_screen();
    restore_screen = 1;

    Window* w = dual_xy_requester("Gridding", "Stitches", "Stitch Size");
    if (!w) return 1;
    Gadget* g = w->gadgets;
    show_number(&g[XY_FIRST_X], d->stitches_x);
    show_number(&g[XY_FIRST_Y], d->stitches_y);
    show_number(&g[XY_SECOND_X], d->stitch_size_x);
    show_number(&g[XY_SECOND_Y], d->stitch_size_y);
    g[XY_FIRST_X].key = g[XY_SECOND_X].key = 'x';
    g[XY_FIRST_Y].key = g[XY_SECOND_Y].key = 'y';
    for (int i = 0; i < kFields; ++i) set_gadget(&g[i], -1, -1);
    add_gauge_button(w);
    const bool had_gauge = editor_gauge.has_value();

    uint8_t answer = 0;
    for (;;) {
        show_coverage(*w, g, *d);
        wait_for_gadget(g);
        switch (gadget_selected) {
        case XY_FIRST_X:
            show_number(&g[XY_SECOND_X], d->width / edited_value(&g[XY_FIRST_X]));
            follow_gauge(g, *d);
            break;
        case XY_FIRST_Y:
            show_number(&g[XY_SECOND_Y], d->height / edited_value(&g[XY_FIRST_Y]));
            break;
        case XY_SECOND_X:
            show_number(&g[XY_FIRST_X], d->width / edited_value(&g[XY_SECOND_X]));
            follow_gauge(g, *d);
            break;
        case XY_SECOND_Y:
            show_number(&g[XY_FIRST_Y], d->height / edited_value(&g[XY_SECOND_Y]));
            break;
        case XY_OK:
            store_fields(g, d);
            if (last_gad == &g[XY_OK]) shape_chart_squares(had_gauge);
            break;
        case XY_CANCEL:
            answer = 1;
            break;
        case XY_NO_GRID:
            // One stitch per pixel.
            show_number(&g[XY_SECOND_X], 1);
            show_number(&g[XY_SECOND_Y], 1);
            show_number(&g[XY_FIRST_Y], d->height);
            show_number(&g[XY_FIRST_X], d->width);
            break;
        case kGauge:
            if (ask_gauge(editor_gauge)) follow_gauge(g, *d);
            break;
        default:
            show_err("Unknown XY gadget selection");
            break;
        }
        if (last_gad == &g[XY_OK] || last_gad == &g[XY_CANCEL]) break;
        for (int i = 0; i < kFields; ++i) refresh_gadget(&g[i]);
    }

    remove_dual_xy(w);
    erase_screen();
    return answer;
}
