#include "toolkit/get_string.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kScanLeft = 75, kScanLeftAlt = 7;
constexpr uint8_t kScanRight = 77, kScanRightAlt = 8;
constexpr uint8_t kScanInsert = 82, kScanDelete = 83;

struct LineEditor {
    Gadget* g;
    char* work;      // max_chars + 1 bytes, the last always zero
    int16_t x, y;    // text start and baseline
    int16_t width;   // field width in pixels
    int16_t visible; // highest cursor column shown
    int16_t cursor = 0;
    int16_t view = 0;
    bool insert = false;

    int16_t size() const { return g->max_chars; }

    void draw(bool with_cursor) const
    {
        HideCursor();
        const char* shown = work + view;
        print_at(x, y, shown);
        const int16_t w = StringWidth(shown);
        if (w < width) {
            _rect rest;
            SetRect(&rest, x + w, y - cY + 1, x + width - 1, y);
            EraseRect(&rest);
        }
        if (with_cursor)
            draw_cursor();
        ShowCursor();
    }

    void draw_cursor() const
    {
        const int16_t left = x + (cursor - view) * cX;
        _rect box;
        SetRect(&box, left, y - cY + 1, left + cX - 1, y);
        if (insert)
            FrameRect(&box);
        else
            highlight_rect(&box);
    }

    void type(char ch)
    {
        if (cursor >= size())
            return;
        const auto length = static_cast<int16_t>(std::strlen(work));
        if (insert && length < size())
            std::memmove(work + cursor + 1, work + cursor, size() - cursor - 1);
        work[cursor] = ch;
        ++cursor;
    }

    void remove_at(int16_t at)
    {
        std::memmove(work + at, work + at + 1, size() - at);
    }

    void act(const _event& e)
    {
        const bool shift = e.eventState & kShiftBits;
        if (e.eventChar >= 32 && e.eventChar <= 126) {
            char ch = static_cast<char>(e.eventChar);
            if (!(g->flags & GAD_KEEP_CASE))
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            type(ch);
        } else if (e.eventChar == kBackspace) {
            if (cursor > 0) {
                remove_at(cursor - 1);
                --cursor;
            }
        } else if (e.eventChar == 0 || e.eventChar == 0xE0 || e.eventChar == 0xFF) {
            switch (e.eventScan) {
            case kScanLeft:
            case kScanLeftAlt:
                cursor = shift ? 0 : cursor - 1;
                break;
            case kScanRight:
            case kScanRightAlt:
                cursor = shift ? static_cast<int16_t>(std::strlen(work)) : cursor + 1;
                break;
            case kScanInsert:
                insert = !insert;
                break;
            case kScanDelete:
                remove_at(cursor);
                break;
            default:
                break;
            }
        }
        cursor = std::clamp<int16_t>(cursor, 0, std::max<int16_t>(0, size() - 1));
        if (cursor < view)
            view = cursor;
        else if (cursor - view > visible)
            view = std::max<int16_t>(0, cursor - visible);
        std::memcpy(g->text, work, size() + 1);
    }
};

}  // namespace

void get_string(Gadget* g)
{
    if (g->max_chars < 0 || !g->text) {
        show_err("Can't get gadget text buffer");
        return;
    }
    auto* work = static_cast<char*>(tool_calloc(g->max_chars + 1, 1));
    if (!work) {
        show_err("Can't get gadget text buffer");
        return;
    }
    std::strncpy(work, g->text, g->max_chars);

    LineEditor editor{g, work, g->text_x, g->text_y,
                      static_cast<int16_t>(g->rect.Xmax - g->text_x), 0};
    editor.visible = std::min<int16_t>(g->max_chars - 1, editor.width / cX - 1);

    _penState pen;
    GetPenState(&pen);
    PenColor(g->cur_pen);
    BackColor(g->cur_back);
    ClipRect(&g->rect);

    while (get_event_pt()) {
    }
    while (evnt.eventChar != kEnter && !(evnt.eventState & kButtonLeft)) {
        editor.draw(true);
        while (!get_event_pt()) {
        }
        editor.act(evnt);
    }

    // The text once more from its start, without the cursor.
    editor.view = 0;
    editor.draw(false);
    tool_free(work);
    ClipRect(&screenR);
    SetPenState(&pen);
}
