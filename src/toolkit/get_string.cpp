#include "toolkit/get_string.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <utility>

#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

namespace {

constexpr uint8_t kEnter = 13;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kCtrlV = 'V' & 0x1F;
constexpr uint8_t kScanLeft = 75, kScanLeftAlt = 7;
constexpr uint8_t kScanRight = 77, kScanRightAlt = 8;
constexpr uint8_t kScanHome = 71, kScanEnd = 79;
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
    // The whole text is selected until the user types over it or moves the
    // cursor, so a new value never keeps the tail of the old one.
    bool selected = false;

    int16_t size() const { return g->max_chars; }
    int16_t length() const { return static_cast<int16_t>(std::strlen(work)); }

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
        if (with_cursor && selected) {
            _rect text;
            SetRect(&text, x, y - cY + 1, x + std::min(w, width) - 1, y);
            InvertRect(&text);
        } else if (with_cursor) {
            draw_cursor();
        }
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

    void clear()
    {
        std::memset(work, 0, size() + 1);
        cursor = 0;
    }

    // A typed character first replaces a selected text.
    void take_selection()
    {
        if (std::exchange(selected, false))
            clear();
    }

    void type(char ch, bool inserting)
    {
        if (cursor >= size())
            return;
        if (inserting && length() < size())
            std::memmove(work + cursor + 1, work + cursor, size() - cursor - 1);
        work[cursor] = ch;
        ++cursor;
    }

    char shown_case(char ch) const
    {
        if (g->flags & GAD_KEEP_CASE)
            return ch;
        return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }

    void paste()
    {
        take_selection();
        for (const char ch : ClipboardText())
            type(shown_case(ch), true);
    }

    void remove_at(int16_t at)
    {
        // The count takes in the final zero: with size 8 and at 2, bytes 3 to 8 move down by one.
        std::memmove(work + at, work + at + 1, size() - at);
    }

    // A click in the field puts the cursor on the character clicked.
    void click_at(int16_t px)
    {
        selected = false;
        const int16_t column = static_cast<int16_t>(std::max(0, px - x) / cX);
        cursor = std::min<int16_t>(static_cast<int16_t>(view + column), length());
    }

    void extended_key(uint8_t scan, bool shift)
    {
        const bool was_selected = selected;
        switch (scan) {
        case kScanLeft:
        case kScanLeftAlt:
            selected = false;
            cursor = shift || was_selected ? 0 : cursor - 1;
            break;
        case kScanRight:
        case kScanRightAlt:
            selected = false;
            cursor = shift || was_selected ? length() : cursor + 1;
            break;
        case kScanHome:
            selected = false;
            cursor = 0;
            break;
        case kScanEnd:
            selected = false;
            cursor = length();
            break;
        case kScanInsert:
            insert = !insert;
            break;
        case kScanDelete:
            if (was_selected)
                take_selection();
            else
                remove_at(cursor);
            break;
        default:
            break;
        }
    }

    void act(const _event& e)
    {
        if (e.eventChar >= 32 && e.eventChar <= 126) {
            take_selection();
            type(shown_case(static_cast<char>(e.eventChar)), insert);
        } else if (e.eventChar == kBackspace) {
            if (selected) {
                take_selection();
            } else if (cursor > 0) {
                remove_at(cursor - 1);
                --cursor;
            }
        } else if (e.eventChar == kCtrlV) {
            paste();
        } else if (e.eventChar == 0 || e.eventChar == 0xE0 || e.eventChar == 0xFF) {
            extended_key(e.eventScan, e.eventState & kShiftBits);
        }
        follow_cursor();
    }

    void follow_cursor()
    {
        cursor = std::clamp<int16_t>(cursor, 0, std::max<int16_t>(0, size() - 1));
        if (cursor < view)
            view = cursor;
        else if (cursor - view > visible)
            view = std::max<int16_t>(0, cursor - visible);
        std::memcpy(g->text, work, size() + 1);
    }
};

// Edits until Enter or a press outside the field. That press is put back in
// the queue, so it also acts on what it landed on (OK, another field, a
// list line) instead of being swallowed.
void edit(LineEditor& editor)
{
    for (;;) {
        editor.draw(true);
        while (!get_event_pt()) {
        }
        if (evnt.eventChar == kEnter)
            return;
        if (evnt.eventState & kButtonLeft) {
            if (!PtInRect(&Pt, &editor.g->rect)) {
                PutBackEvent();
                return;
            }
            editor.click_at(Pt.X);
            editor.follow_cursor();
            wait_for_release();
            continue;
        }
        editor.act(evnt);
    }
}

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
    editor.selected = work[0] != '\0';

    _penState pen;
    GetPenState(&pen);
    PenColor(g->cur_pen);
    BackColor(g->cur_back);
    ClipRect(&g->rect);

    // Keys typed before the editing began are kept: they belong to the
    // field. A release left over from the choosing press does nothing.
    edit(editor);

    // The text once more from its start, without the cursor.
    editor.view = 0;
    editor.draw(false);
    tool_free(work);
    ClipRect(&screenR);
    SetPenState(&pen);
}
