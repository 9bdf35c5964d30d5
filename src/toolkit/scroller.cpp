/*
 * Builds a scrollable list out of one window record and one array of gadgets, then turns wheel
 * turns, bar clicks and thumb drags into a new first visible line. display_scroller does all the
 * allocating and remove_scroller undoes it. In between, do_scroller sorts each event: scrolling
 * changes the first line, moves the thumb and reloads the row gadgets, while a press on a row
 * yields that row's gadget. Coordinates and events come from the globals Pt and evnt, so
 * get_event_pt has to run before do_scroller.
 */
#include "toolkit/scroller.h"

#include <algorithm>

#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"
#include "toolkit/window.h"

namespace {

char blank_line[] = " ";

Gadget* bar_of(Window* w) { return &w->gadgets[kScrollerBar]; }
Gadget* thumb_of(Window* w) { return &w->gadgets[kScrollerThumb]; }
int16_t total_of(Window* w) { return bar_of(w)->max_chars; }
int16_t visible_of(Window* w) { return thumb_of(w)->max_chars; }
// The bar's text field holds an array of line pointers instead of a string, hence the cast. It
// stays null for an empty list.
Text** lines_of(Window* w) { return reinterpret_cast<Text**>(bar_of(w)->text); }

void set_track_gadget(Gadget* g, Gadget* next)
{
    g->next = next;
    g->pen = g->back = -1;
    g->flags = GAD_BUTTON | GAD_FIXED_RECT | GAD_NO_HIGHLIGHT | GAD_BEVEL;
}

// Moves the thumb's picture and its rectangle by dy.
void move_thumb(Gadget* thumb, int16_t dy)
{
    _metaPort* previous;
    change_port(theport, &previous);
    HideCursor();
    // The picture is shifted while the rectangle still names its old place; only then does the
    // rectangle follow, ready for the next hit test or move.
    ScrollRect(&thumb->rect, 0, dy);
    ShowCursor();
    SetPort(previous);
    OffsetRect(&thumb->rect, 0, dy);
}

// Highest first line that still fills the page: 45 lines with 10 visible give 35, and a list
// shorter than the page gives 0.
int16_t last_top(Window* w) { return std::max<int16_t>(0, total_of(w) - visible_of(w)); }

constexpr int kWheelLines = 3;

void release(Window* w)
{
    if (w->gadgets) {
        // The line array goes first, because the only pointer to it lies in the gadgets freed
        // next. The Text lines stay with the caller.
        tool_free(lines_of(w));
        tool_free(w->gadgets);
        w->gadgets = nullptr;
    }
    tool_free(w);
}

}  // namespace

Window* display_scroller(const _rect* rect, Text* lines, uint8_t save_under)
{
    // The zeroed record matters: open_window fills in port, refresh and close only where they are
    // null.
    auto* w = static_cast<Window*>(tool_calloc(1, sizeof(Window)));
    if (!w)
        return nullptr;
    w->left = rect->Xmin;
    w->top = rect->Ymin;
    w->width = static_cast<int16_t>(rect->Xmax - rect->Xmin + 1);
    w->height = static_cast<int16_t>(rect->Ymax - rect->Ymin + 1);
    w->flags = WIN_NO_BORDER | WIN_FIXED | WIN_UNLISTED | (save_under ? WIN_SAVE_UNDER : 0);
    // Three pixels stay free above and below the rows. With cY 8, a height of 106 gives 100 / 10 =
    // 10 rows.
    const int visible = (w->height - 6) / (cY + 2);
    if (visible <= 0 || open_window(w) != 0) {
        tool_free(w);
        return nullptr;
    }

    _metaPort* previous;
    change_port(theport, &previous);
    frame_rect(&w->frame, 1);
    auto* g = static_cast<Gadget*>(tool_calloc(visible + kScrollerFirstLine, sizeof(Gadget)));
    if (!g) {
        close_window(w);
        SetPort(previous);
        tool_free(w);
        return nullptr;
    }
    w->gadgets = g;
    // The last gadget is left out, so its zeroed next ends the chain.
    for (int i = 0; i + 1 < visible + kScrollerFirstLine; ++i)
        g[i].next = &g[i + 1];

    const _rect& frame = w->frame;
    Gadget* bar = &g[kScrollerBar];
    set_track_gadget(bar, bar->next);
    SetRect(&bar->rect, frame.Xmin + 3, frame.Ymin + 3, frame.Xmin + 17,
            frame.Ymin + 3 + visible * (cY + 2));
    int total = 0;
    for (Text* line = lines; line; line = line->next)
        ++total;
    bar->max_chars = static_cast<int16_t>(total);
    // At this point text is still null; further down it receives the pointer array, which must not
    // be drawn as a string.
    set_gadget(bar, -1, -1);
    // An empty list skips the allocation, so a null result below always means failure.
    if (total > 0) {
        auto** array = static_cast<Text**>(tool_calloc(total, sizeof(Text*)));
        if (!array) {
            mem_err("a scroller text list array");
            close_window(w);
            SetPort(previous);
            release(w);
            return nullptr;
        }
        int i = 0;
        for (Text* line = lines; line; line = line->next)
            array[i++] = line;
        bar->text = reinterpret_cast<char*>(array);
    }

    Gadget* thumb = &g[kScrollerThumb];
    set_track_gadget(thumb, thumb->next);
    thumb->max_chars = static_cast<int16_t>(visible);
    thumb->rect = bar->rect;
    const int32_t bar_height = bar->rect.Ymax - bar->rect.Ymin + 1;
    // The thumb takes the page's share of the bar: with a bar height of 101, 10 of 40 lines give
    // 25 pixels. The max keeps a short list from making it longer than that height and an empty
    // one from dividing by zero.
    thumb->rect.Ymax = static_cast<int16_t>(bar->rect.Ymin +
                                            bar_height * visible / std::max(visible, total));
    InsetRect(&thumb->rect, 3, 2);
    HideCursor();
    FillRect(&thumb->rect, 1);
    ShowCursor();
    set_gadget(thumb, -1, -1);
    // The two insets leave the rectangle one pixel inside the bar, the resting place that
    // reset_scrollbar and the drag limits also count from.
    InsetRect(&thumb->rect, -2, -1);

    for (int i = 2; i < kScrollerFirstLine; ++i)
        SetRect(&g[i].rect, -1, -1, -1, -1);
    const int16_t text_x = frame.Xmin + 22;
    for (int i = 0; i < visible; ++i) {
        Gadget* line = &g[kScrollerFirstLine + i];
        line->flags = GAD_TEXT | GAD_KEEP_BUFFER | GAD_BUTTON;
        line->text_x = text_x;
        // Rows are cY + 2 apart, the same pitch that gave the row count and the bar's height.
        line->text_y = static_cast<int16_t>(frame.Ymin + cY + 5 + i * (cY + 2));
        line->max_chars = static_cast<int16_t>((frame.Xmax - 3 - text_x) / cX);
        line->key = static_cast<char>('0' + i);
    }
    w->bitmap_width = 0;
    reset_scroller_texts(w);
    SetPort(previous);
    return w;
}

void reset_scroller_texts(Window* w)
{
    _metaPort* previous;
    change_port(theport, &previous);
    // The array gives direct access to the first visible line, and the next links lead on from
    // there. The caller must therefore keep the list and its order unchanged while the scroller
    // exists, and the index below the total.
    Text* line = total_of(w) > 0 ? lines_of(w)[w->bitmap_width] : nullptr;
    for (int i = 0; i < visible_of(w); ++i) {
        Gadget* g = &w->gadgets[kScrollerFirstLine + i];
        if (line) {
            g->pen = line->pen;
            g->back = line->back;
            g->text = line->string;
            // Row gadgets are reused for other lines, so the mark has to be cleared as well as
            // set.
            if (line->flags & TEXT_MARKED)
                g->flags |= GAD_MARKED;
            else
                g->flags &= ~GAD_MARKED;
            line = line->next;
        } else {
            g->pen = g->back = -1;
            g->text = blank_line;
            g->flags &= ~GAD_MARKED;
        }
        set_gadget(g, -1, -1);
    }
    SetPort(previous);
}

void reset_scrollbar(Window* w)
{
    const int16_t total = total_of(w);
    if (total == 0)
        return;
    const Gadget* bar = bar_of(w);
    Gadget* thumb = thumb_of(w);
    const int32_t span = bar->rect.Ymax - bar->rect.Ymin;
    const auto new_top = static_cast<int16_t>(bar->rect.Ymin + span * w->bitmap_width / total + 1);
    int16_t dy = new_top - thumb->rect.Ymin;
    // Rounding can carry the thumb too far down, so its bottom is held one pixel above the bar's.
    if (thumb->rect.Ymax + dy >= bar->rect.Ymax)
        dy = bar->rect.Ymax - 1 - thumb->rect.Ymax;
    move_thumb(thumb, dy);
}

void scroller_drag_thumb(Window* w)
{
    const Gadget* bar = bar_of(w);
    Gadget* thumb = thumb_of(w);
    const int16_t total = total_of(w);
    int16_t last_y = Pt.Y;
    while (evnt.eventState & kButtonLeft) {
        get_event_pt();
        int16_t dy = Pt.Y - last_y;
        // With an empty list the loop merely waits for the button to come up.
        if (dy == 0 || total == 0)
            continue;
        dy = std::min<int16_t>(dy, bar->rect.Ymax - thumb->rect.Ymax - 1);
        // The upper limit is applied last, so it wins when the thumb fills the bar and has no room
        // to move.
        dy = std::max<int16_t>(dy, bar->rect.Ymin - thumb->rect.Ymin + 1);
        if (dy != 0) {
            move_thumb(thumb, dy);
            // From the thumb where it now is, so that a single long move
            // scrolls the list as far as the thumb went.
            const int32_t offset = thumb->rect.Ymin - bar->rect.Ymin - 1;
            const int32_t span = bar->rect.Ymax - bar->rect.Ymin;
            const auto top = std::clamp<int16_t>(static_cast<int16_t>(offset * total / span), 0,
                                                 last_top(w));
            // Small moves can leave the first line unchanged, and then the rows need no redrawing.
            // The thumb stays where the pointer put it.
            if (top != w->bitmap_width) {
                w->bitmap_width = top;
                reset_scroller_texts(w);
            }
        }
        last_y = Pt.Y;
    }
}

bool wheel_scroller(Window* w)
{
    if (evnt.eventScan != kScanWheel || !PtInRect(&Pt, &w->frame))
        return false;
    // Turning the wheel up shows the lines above.
    const int top = std::clamp(w->bitmap_width - evnt.eventWheelY * kWheelLines, 0, int{last_top(w)});
    if (top != w->bitmap_width) {
        w->bitmap_width = static_cast<int16_t>(top);
        reset_scrollbar(w);
        reset_scroller_texts(w);
    }
    return true;
}

Gadget* do_scroller(Window* w)
{
    if (wheel_scroller(w))
        return nullptr;
    if (!(evnt.eventState & kButtonLeft) || !PtInRect(&Pt, &w->frame))
        return nullptr;
    const Gadget* thumb = thumb_of(w);
    const Gadget* bar = bar_of(w);
    // The thumb lies inside the bar, so it has to be tested first.
    if (PtInRect(&Pt, &thumb->rect)) {
        scroller_drag_thumb(w);
        return nullptr;
    }
    if (PtInRect(&Pt, &bar->rect)) {
        const int16_t visible = visible_of(w);
        int16_t top = w->bitmap_width;
        if (Pt.Y < thumb->rect.Ymin)
            top = std::max<int16_t>(0, top - visible);
        else
            top = std::min<int16_t>(top + visible, last_top(w));
        w->bitmap_width = top;
        reset_scrollbar(w);
        reset_scroller_texts(w);
        // Without this wait, a button still held could turn another page on the next call.
        wait_for_release();
        return nullptr;
    }
    Gadget* lines = &w->gadgets[kScrollerFirstLine];
    // Starting at the first row's gadget leaves the bar and thumb out of the search.
    get_selection(lines);
    // A blank line below the end of the list stands for no line.
    if (last_gad && w->bitmap_width + (last_gad - lines) >= total_of(w)) {
        last_gad = nullptr;
        gadget_selected = -1;
    }
    return last_gad;
}

Gadget* wait_for_scroller(Window* w)
{
    // No line could ever be chosen.
    if (total_of(w) == 0)
        return nullptr;
    // Paging, dragging and presses elsewhere all give null, so the loop goes on until a row
    // holding a line is chosen.
    for (;;) {
        get_event_pt();
        if (Gadget* chosen = do_scroller(w))
            return chosen;
    }
}

void remove_scroller(Window* w)
{
    // Closing comes first because close_window still reads and writes the record.
    close_window(w);
    release(w);
}
