#include "toolkit/gadget.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics/kit.h"
#include "toolkit/get_string.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

int16_t gadget_selected = -1;
Gadget* last_gad = nullptr;

namespace {

// Image gadgets keep image data in text, so the drawing code reads it as a string only under these
// two flags.
bool shows_text(const Gadget* g) { return g->flags & (GAD_STRING | GAD_TEXT); }

// Shows a gadget's state: image gadgets their on or off image, all others an
// inverted rectangle, so that two steps restore it.
void highlight(Gadget* g)
{
    if (g->flags & GAD_IMAGE) {
        const void* image = (g->state && !(g->flags & GAD_NO_TOGGLE))
                                ? g->alt_image : static_cast<const void*>(g->text);
        if (!image) {
            char text[160];
            std::snprintf(text, sizeof text, "Null pointer in %s gadget image!",
                          g->label ? g->label : "");
            show_err(text);
        } else {
            const auto* header = static_cast<const imageHdr*>(image);
            _rect r;
            SetRect(&r, g->rect.Xmin, g->rect.Ymin, g->rect.Xmin + header->imWidth - 1,
                    g->rect.Ymin + header->imHeight - 1);
            HideCursor();
            WriteImage(&r, image);
            ShowCursor();
        }
    } else {
        HideCursor();
        highlight_rect(&g->rect);
        ShowCursor();
    }
    if ((g->flags & GAD_TOGGLE) && (g->flags & GAD_IMMEDIATE))
        wait_for_release();
}

// Without memory the gadget keeps using the text it was given.
void make_private_buffer(Gadget* g)
{
    if (g->text) {
        // A text longer than max_chars raises the limit: 12 characters with max_chars 8 make it 12
        // and the buffer 13 bytes. The zeroed last byte ends the copy, since strncpy adds no zero
        // when the text fills the count.
        const auto length = static_cast<int16_t>(std::strlen(g->text));
        if (length > g->max_chars)
            g->max_chars = length;
    }
    auto* buffer = static_cast<char*>(tool_calloc(g->max_chars + 1, 1));
    if (!buffer) {
        mem_err("gadget buffer");
        return;
    }
    if (g->text)
        std::strncpy(buffer, g->text, g->max_chars);
    g->text = buffer;
}

}  // namespace

void text_button(Gadget* g, const char* caption, char key, Gadget* next)
{
    *g = Gadget{};
    g->next = next;
    g->text = const_cast<char*>(caption);  // GAD_KEEP_BUFFER: only shown
    g->max_chars = static_cast<int16_t>(std::strlen(caption));
    g->key = key;
    g->pen = g->back = -1;
    g->flags = GAD_TEXT | GAD_BEVEL | GAD_KEEP_BUFFER | GAD_BUTTON;
}

void set_gadget(Gadget* g, int x, int y)
{
    if (x == -1)
        x = g->text_x;
    else
        g->text_x = static_cast<int16_t>(x);
    if (y == -1)
        y = g->text_y;
    else
        g->text_y = static_cast<int16_t>(y);

    // The rectangle runs from one pixel left of the text over max_chars cells: x 10, y 20, 5
    // characters and cells of 8 by 8 give (9, 12, 50, 20).
    if (!(g->flags & GAD_FIXED_RECT)) {
        if (g->max_chars < 0)
            g->max_chars = 1;
        SetRect(&g->rect, x - 1, y - cY, x + g->max_chars * cX, y);
    }
    if (shows_text(g)) {
        // GAD_READY from an earlier call prevents a second copy, so a gadget that is placed again
        // keeps its buffer.
        if (!(g->flags & (GAD_KEEP_BUFFER | GAD_READY)))
            make_private_buffer(g);
        g->cur_pen = g->pen == -1 ? theport->pnColor : g->pen;
        g->cur_back = g->back == -1 ? theport->bkColor : g->back;
    }
    g->flags |= GAD_READY;
    refresh_gadget(g);
}

void refresh_gadget(Gadget* g)
{
    if (!(g->flags & GAD_READY))
        return;
    _penState pen;
    GetPenState(&pen);

    if (shows_text(g) && g->max_chars > 0) {
        const _rect clip = CurrentPort()->portClip;
        ClipRect(&g->rect);
        PenColor(g->cur_pen);
        BackColor(g->cur_back);
        HideCursor();
        EraseRect(&g->rect);
        // The box reaches one pixel past its last whole cell: text longer than
        // the box must not show a sliver of the next letter there.
        _rect cells = g->rect;
        // With text_x 10, Xmax 50 and cX 8, 41 / 8 gives 5 whole cells, so the clip ends at 49.
        const int whole = std::max(0, (cells.Xmax - g->text_x + 1) / cX);
        cells.Xmax = static_cast<int16_t>(std::min<int>(cells.Xmax, g->text_x + whole * cX - 1));
        ClipRect(&cells);
        if (g->text)
            print_at(g->text_x, g->text_y, g->text);
        ShowCursor();
        ClipRect(&clip);
    }
    if (g->label) {
        const int16_t w = g->label_offset ? g->label_offset
                                          : static_cast<int16_t>(StringWidth(g->label) + 4);
        HideCursor();
        print_at(g->rect.Xmin - w, g->rect.Ymax - g->label_rise, g->label);
        ShowCursor();
    }

    // Negative insets grow the rectangle, so the frames lie outside the area that is erased and
    // hit.
    _rect r = g->rect;
    InsetRect(&r, -2, -1);
    if (g->flags & GAD_SHADOW)
        frame_rect(&r, 5);
    if (g->flags & GAD_BEVEL)
        frame_rect(&r, 3);
    if (g->flags & GAD_FRAME)
        frame_rect(&r, 1);
    if (g->flags & GAD_DOUBLE_BEVEL) {
        r = g->rect;
        InsetRect(&r, -4, -2);
        frame_rect(&r, 4);
    }
    if (g->flags & GAD_TOGGLE)
        highlight(g);
    SetPenState(&pen);
}

void get_selection(Gadget* list)
{
    gadget_selected = -1;
    last_gad = nullptr;
    int16_t first = -1;
    bool by_key = false;

    while ((evnt.eventState & kButtonLeft) || evnt.eventChar) {
        by_key = false;
        int16_t index = 0;
        for (Gadget* g = list; g; g = g->next, ++index) {
            bool hit;
            if (evnt.eventChar) {
                // A typed character hits only the gadget with that key: the
                // point (-1, -1) stands for "nowhere", even for a gadget
                // parked at the rectangle (-1, -1, -1, -1).
                hit = g->key == static_cast<char>(evnt.eventChar);
                Pt = hit ? _point{g->rect.Xmin, g->rect.Ymin} : _point{-1, -1};
                by_key = by_key || hit;
            } else {
                hit = PtInRect(&Pt, &g->rect);
            }
            if (hit) {
                last_gad = g;
                gadget_selected = index;
                if (first == -1)
                    first = index;
            }
            if (!(g->flags & GAD_TOGGLE) && ((g->state == 0) == hit)) {
                g->state = !g->state;
                if (!(g->flags & GAD_NO_HIGHLIGHT))
                    highlight(g);
            }
        }
        if (last_gad && (last_gad->flags & GAD_IMMEDIATE))
            break;
        // One key chooses one gadget; the keys typed after it are for what
        // the gadget opens (a field's text, the dialog's next answer).
        if (evnt.eventChar)
            break;
        get_event_pt();
    }
    if (first == -1)
        return;

    Gadget* g = last_gad;
    if (g->flags & GAD_TOGGLE) {
        if (gadget_selected == first || by_key) {
            if (!(g->flags & GAD_NO_TOGGLE))
                g->state = !g->state;
            highlight(g);
        } else {
            last_gad = nullptr;
            gadget_selected = -1;
        }
        return;
    }
    if (!(g->flags & GAD_NO_HIGHLIGHT) && g->state) {
        g->state = 0;
        highlight(g);
    }
    if (g->flags & GAD_STRING)
        get_string(g);
}

void wait_for_gadget(Gadget* list)
{
    do {
        get_event_pt();
        get_selection(list);
    } while (gadget_selected == -1);
}
