/*
 * Builds a dialog as one zeroed window and one array of seven gadgets, four text fields followed
 * by three buttons, linked through their next pointers. The window is opened first, then the field
 * buffers are allocated, and only then are texts, fields, buttons and arrow figures drawn on its
 * port. Any failure on the way frees what was gained and yields null. The window owns the gadget
 * array and the four field buffers until removal, while the wrapped text lists live only as long
 * as the drawing. The arrow rectangle is shared by all dialogs.
 */
#include "toolkit/xy_requester.h"

#include <algorithm>

#include "platform/graphics/kit.h"
#include "toolkit/gadget.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"
#include "toolkit/window.h"

namespace {

constexpr int kGadgets = 7;
constexpr int kFields = 4;
constexpr int16_t kFieldChars = 4;
constexpr int kMinColumn = 85;

_rect arrow_rect;

// The part below the texts, and the rise of the upper button row, in font
// cells: 80 and 16 pixels with the 8-pixel font the layout was drawn for,
// so that the fields and buttons stay inside the window with taller fonts.
int body_height() { return 10 * cY; }
int button_rise() { return 2 * cY; }

// Pixels for one pair's column. A text 100 wide gives 105; one 60 wide gives 65, raised to 85; no
// text at all also gives 85.
int column_width(const Text* lines)
{
    return std::max(lines ? lines->width + 5 : 0, kMinColumn);
}

void set_button(Gadget* g, const char* caption, char key, int x, int y, Gadget* next)
{
    text_button(g, caption, key, next);
    g->text_x = static_cast<int16_t>(x);
    g->text_y = static_cast<int16_t>(y);
}

// Only the first four gadgets have buffers allocated here, so the walk stops before the buttons.
// It also serves a half-built dialog: the array starts zeroed, so an unlinked gadget ends the
// walk. The texts go first because their pointers lie inside the array.
void release(Window* w)
{
    if (Gadget* g = w->gadgets) {
        for (int i = 0; i < kFields && g; ++i, g = g->next)
            tool_free(g->text);
        tool_free(w->gadgets);
        w->gadgets = nullptr;
    }
    tool_free(w);
}

}  // namespace

Window* dual_xy_requester(const char* heading, const char* text1, const char* text2)
{
    auto* w = static_cast<Window*>(tool_calloc(1, sizeof(Window)));
    if (!w) {
        mem_err("an XY Window");
        return nullptr;
    }
    auto* g = static_cast<Gadget*>(tool_calloc(kGadgets, sizeof(Gadget)));
    if (!g) {
        mem_err("XY Gadgets");
        tool_free(w);
        return nullptr;
    }
    w->gadgets = g;

    int16_t rows1 = 0, rows2 = 0;
    Text* lines1 = divide_text(text1, screenR.Xmax / 2, &rows1);
    Text* lines2 = divide_text(text2, screenR.Xmax / 2, &rows2);
    const int w1 = column_width(lines1);
    const int w2 = column_width(lines2);

    const int width = std::max(StringWidth(heading) + cX + 2, w1 + w2 + cX);
    // With an 8-pixel font and texts of 1 and 3 lines this is (3 + 1) * 8 + 80 = 112.
    const int height = (std::max(rows1, rows2) + 1) * cY + body_height();
    w->width = static_cast<int16_t>(width);
    w->height = static_cast<int16_t>(height);
    w->left = static_cast<int16_t>((screenR.Xmax - width) / 2);
    w->top = static_cast<int16_t>((screenR.Ymax - height) / 2);
    w->flags = WIN_NO_TITLE | WIN_NO_CLOSE_BOX;

    bool ok = open_window(w) == 0;
    for (int i = 0; ok && i < kFields; ++i) {
        // Linked before the buffer is checked, so that release can reach every buffer already
        // allocated. The last field links to the OK button, which joins both halves of the list.
        g[i].next = &g[i + 1];
        g[i].text = static_cast<char*>(tool_calloc(kFieldChars + 1, 1));
        g[i].max_chars = kFieldChars;
        g[i].pen = g[i].back = -1;
        g[i].flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_BEVEL;
        if (!g[i].text) {
            mem_err("XY Gadgets");
            // Only a window that did open is closed; when open_window itself fails, this loop
            // never runs.
            close_window(w);
            ok = false;
        }
    }
    if (!ok) {
        freeTextlist(lines1);
        freeTextlist(lines2);
        release(w);
        return nullptr;
    }

    _metaPort* previous;
    change_port(theport, &previous);
    const _rect& frame = w->frame;
    const _rect& box = w->box;
    TextAlign(1, 1);
    PenColor(14);
    print_at(frame.Xmin + (frame.Xmax - frame.Xmin) / 2, frame.Ymin + cY + 1, heading);
    PenColor(15);
    TextAlign(0, 1);

    // The window grows upwards by the lines of the longer text, and so does
    // the place of the texts: their fields stay clear of the buttons.
    const int extra_lines = std::max<int>({rows1, rows2, 1}) - 1;
    // For the longer text the X field lands 7 cells above the box's bottom and the Y field 4,
    // whatever its line count, with the buttons at 2. With Ymax 200, 8-pixel cells and 3 lines:
    // 200 - 80 - 16 = 104, fields at 144 and 168, buttons at 184.
    const int pairs_y = box.Ymax - body_height() - extra_lines * cY;
    setxy(&g[XY_FIRST_X], lines1, rows1, box.Xmin + 1, pairs_y);
    setxy(&g[XY_SECOND_X], lines2, rows2, std::min(box.Xmax - w2, box.Xmax - kMinColumn),
          pairs_y);

    const int buttons_y = box.Ymax - button_rise();
    set_button(&g[XY_OK], " OK ", 13, box.Xmin + 3 * cX, buttons_y, &g[XY_CANCEL]);
    set_button(&g[XY_CANCEL], "CANCEL", 'c', box.Xmax - 9 * cX, buttons_y, &g[XY_NO_GRID]);
    set_button(&g[XY_NO_GRID], "No Grid", 'n', box.Xmax - 15 * cX + 4, box.Ymax - 3, nullptr);
    // Comes after all positions and links are set, and before arrowbox, which reads the fields'
    // rectangles.
    for (int i = 0; i < kGadgets; ++i)
        set_gadget(&g[i], -1, -1);

    arrowbox(&g[XY_FIRST_X]);
    arrowbox(&g[XY_SECOND_X]);
    SetPort(previous);
    freeTextlist(lines1);
    freeTextlist(lines2);
    return w;
}

void setxy(Gadget* field, Text* lines, int count, int x, int y)
{
    // The pair must already be linked. With x 10 and 8-pixel cells the X field stands at 58 and
    // the Y field at 26, three rows lower.
    field->text_x = static_cast<int16_t>(x + 6 * cX);
    field->text_y = static_cast<int16_t>(y + (count + 2) * cY);
    field->label = "X";
    Gadget* y_field = field->next;
    y_field->text_x = static_cast<int16_t>(field->text_x - 4 * cX);
    y_field->text_y = static_cast<int16_t>(field->text_y + 3 * cY);
    y_field->label = "Y";

    int baseline = y;
    for (Text* line = lines; line; line = line->next) {
        baseline += cY;
        line->x = static_cast<int16_t>(x);
        line->y = static_cast<int16_t>(baseline);
    }
    TextAlign(0, 1);
    print_Text_list(lines);
}

_rect* arrowbox(Gadget* g)
{
    const Gadget* h = g->next;
    _rect square;
    // A figure 20 wide and 15 high, right of the Y field and below the X field; the arrows run
    // along its left and top edges, 4 pixels outside.
    SetRect(&square, h->rect.Xmax + 12, g->rect.Ymax + 11, h->rect.Xmax + 32, g->rect.Ymax + 26);
    HideCursor();
    PaintRect(&square);
    frame_rect(&square, 3);

    const int16_t x = square.Xmin - 4;
    const int16_t bottom = square.Ymin + 15;
    MoveTo(x, square.Ymin);
    LineTo(x, bottom);
    LineTo(x - 2, bottom - 2);
    MoveTo(x, bottom);
    LineTo(x + 2, bottom - 2);

    const int16_t y = square.Ymin - 4;
    const int16_t right = square.Xmin + 20;
    MoveTo(square.Xmin, y);
    LineTo(right, y);
    LineTo(right - 2, y - 2);
    MoveTo(right, y);
    LineTo(right - 2, y + 2);
    ShowCursor();

    arrow_rect = square;
    InsetRect(&arrow_rect, 2, 1);
    return &arrow_rect;
}

// The field buffers die with the window, so their contents must be read before this call.
void remove_dual_xy(Window* w)
{
    if (!w)
        return;
    close_window(w);
    release(w);
}
