/*
 * Runs a small modal dialog that edits an optional gauge as text. One character buffer, owned by
 * ask_gauge, links the steps: it is filled from the current gauge, lent to the string gadget, and
 * parsed again only when OK is chosen. The window has to be open and its gadgets set before the
 * loop waits on them, and the caller's gauge is written only on an accepted answer.
 */
#include "gridding/gauge_dialog.h"

#include <cstdio>
#include <cstring>

#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/get_string.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

std::optional<KnittingGauge> editor_gauge;

namespace {

// These values index the gadget array and are also what gadget_selected is compared with; the next
// links follow the same order, so a new gadget must be added in step in all three.
enum : int16_t { kField, kOk, kNone, kCancel, kGadgets };
constexpr int16_t kFieldChars = 7;  // "999/999"
constexpr const char* kHeading = "Knitting Gauge";
constexpr const char* kExplanation = "Stitches/rows in 10 cm";

void place_button(Gadget* g, const char* caption, char key, int x, int y, Gadget* next)
{
    text_button(g, caption, key, next);
    set_gadget(g, x, y);
}

// The dialog's window and gadgets, drawn; false when the window cannot open.
bool open_gauge_window(Window& w, Gadget (&g)[kGadgets], char* text)
{
    w.width = static_cast<int16_t>(StringWidth(kExplanation) + 4 * cX);
    w.height = static_cast<int16_t>(7 * cY);
    w.left = static_cast<int16_t>((screenR.Xmax - w.width) / 2);
    w.top = static_cast<int16_t>((screenR.Ymax - w.height) / 2);
    w.flags = WIN_NO_TITLE | WIN_NO_CLOSE_BOX | WIN_SAVE_UNDER;
    if (open_window(&w) != 0)
        return false;

    // Drawing goes to the screen's port; the caller's port is put back before returning.
    _metaPort* previous;
    change_port(theport, &previous);
    const _rect& box = w.box;
    const int middle = (box.Xmin + box.Xmax) / 2;
    TextAlign(1, 1);
    PenColor(14);
    print_at(static_cast<int16_t>(middle), static_cast<int16_t>(box.Ymin + cY + 1), kHeading);
    PenColor(15);
    print_at(static_cast<int16_t>(middle), static_cast<int16_t>(box.Ymin + 5 * cY / 2 + 1), kExplanation);
    TextAlign(0, 1);

    g[kField] = Gadget{};
    g[kField].next = &g[kOk];
    // The gadget holds a pointer to the caller's buffer, which must outlive the dialog and have
    // room for kFieldChars plus the terminator.
    g[kField].text = text;
    g[kField].max_chars = kFieldChars;
    g[kField].pen = g[kField].back = -1;
    g[kField].key = 'g';
    g[kField].flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_BEVEL;
    set_gadget(&g[kField], middle - kFieldChars * cX / 2, box.Ymin + 4 * cY + 2);
    const int buttons_y = box.Ymax - cY / 2;
    place_button(&g[kOk], " OK ", '\r', box.Xmin + cX, buttons_y, &g[kNone]);
    place_button(&g[kNone], "None", 'n', middle - 2 * cX, buttons_y, &g[kCancel]);
    place_button(&g[kCancel], "CANCEL", 'c', box.Xmax - 7 * cX, buttons_y, nullptr);
    SetPort(previous);
    return true;
}

}  // namespace

bool ask_gauge(std::optional<KnittingGauge>& gauge)
{
    char text[kFieldChars + 1] = "";
    if (gauge)
        std::snprintf(text, sizeof text, "%d/%d", gauge->stitches, gauge->rows);
    Window w{};
    Gadget g[kGadgets];
    if (!open_gauge_window(w, g, text))
        return false;

    // The dialog opens on its field: typing starts at once.
    get_string(&g[kField]);
    bool answered = false;
    for (bool done = false; !done;) {
        wait_for_gadget(g);
        switch (gadget_selected) {
        case kOk:
            // Tested before parsing, so that an empty field removes the gauge instead of raising
            // the error.
            if (!text[0]) {
                gauge.reset();
            } else if (const auto typed = gauge_from_text(text)) {
                gauge = typed;
            } else {
                show_err("A gauge is written S/R: stitches and rows in 10 cm, each 1 to 999");
                // Leaves only the switch: done is still false, so the dialog waits for another
                // try.
                break;
            }
            answered = done = true;
            break;
        case kNone:
            gauge.reset();
            answered = done = true;
            break;
        case kCancel:
            done = true;
            break;
        // Selecting the field itself ends here; its text waits for OK.
        default:
            break;
        }
    }
    close_window(&w);
    return answered;
}
