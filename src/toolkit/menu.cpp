#include "toolkit/menu.h"

#include <algorithm>
#include <cstdlib>
#include "platform/graphics/kit.h"
#include "toolkit/common_colors.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

namespace {

// A rectangle no point lies in: titles and items that were not drawn.
constexpr _rect kNowhere = {0, 0, -1, -1};
constexpr uint8_t kScanEsc = 1, kScanEnter = 28;
constexpr uint8_t kScanUp = 72, kScanLeft = 75, kScanRight = 77, kScanDown = 80;

// The bar is itself a Menu whose next starts the chain. MENU_NO_SAVE keeps its save_area null, so
// close_box returns at once for it and its pull_rect stays as the hit area that do_menu tests.
Menu bar = {nullptr, nullptr, nullptr, {-1, 0, -1, 0}, {0, 0, 0, 0}, nullptr, 0, 0,
            MENU_BAR | MENU_NO_SAVE};

// The pull-down state of do_menu.
Menu* open_menu = nullptr;
int16_t open_number = 0;
int16_t open_item = 0;

// A bad chain is reported through show_err, which can wait for a click, so do_menu and
// check_menu_hotkeys test their cheap conditions before calling this.
bool valid_chain() {
    if (!bar.next) {
        show_err("No menu system");
        return false;
    }
    for (const Menu* m = bar.next; m; m = m->next) {
        if (!(m->flags & MENU_PULLDOWN)) {
            show_err("Invalid menu system");
            return false;
        }
    }
    return true;
}

// Highlights the enabled item under Pt and un-highlights the others.
void track_items(Menu* menu) {
    open_item = 0;
    int16_t number = 0;
    for (MenuItem* item = menu->items; item; item = item->next) {
        ++number;
        if (item->flags & ITEM_DISABLED) continue;
        const bool under = PtInRect(&Pt, &item->rect) != 0;
        if (under) {
            open_item = number;
            if (item->lit) return;
        }
        if (under != (item->lit != 0)) {
            HideCursor();
            highlight_rect(&item->rect);
            ShowCursor();
            item->lit ^= 0xFF;
        }
    }
}

void close_box(Menu* menu) {
    if (!menu->save_area) return;
    _penState pen;
    GetPenState(&pen);
    Pt = {-1, -1};
    HideCursor();
    highlight_rect(&menu->title_rect);
    track_items(menu);
    RasterOp(0);
    WriteImage(&menu->pull_rect, menu->save_area);
    ShowCursor();
    tool_free(menu->save_area);
    menu->save_area = nullptr;
    menu->pull_rect = {0, 0, 0, 0};
    SetPenState(&pen);
    if (menu == open_menu) {
        open_menu = nullptr;
        open_number = 0;
        open_item = 0;
    }
}

// The first title starts 2 pixels in, later ones half a cell. With cX 8 and a 32-pixel title the
// first box spans 0 to 36, the next box starts at 37 and its text at 41.
void draw_titles(const _rect& box) {
    int16_t left = box.Xmin;
    int16_t x = box.Xmin + 2;
    for (Menu* m = bar.next; m; m = m->next) {
        if (x > screenR.Xmax) {
            m->title_rect = kNowhere;
            continue;
        }
        print_at(x, box.Ymin + cY, m->title);
        const int16_t text_width = StringWidth(m->title);
        SetRect(&m->title_rect, left, box.Ymin, left + text_width + cX / 2, box.Ymax);
        FrameRect(&m->title_rect);
        left += text_width + cX / 2 + 1;
        x = left + cX / 2;
    }
}

void draw_items(Menu* menu, const _rect& box) {
    highlight_rect(&menu->title_rect);
    int16_t row = box.Ymin + 1;
    for (MenuItem* item = menu->items; item; item = item->next) {
        if (row + cY > screenR.Ymax) {
            item->rect = kNowhere;
            continue;
        }
        PenColor(7);
        print_at(box.Xmin + 2, row + cY, item->text);
        SetRect(&item->rect, box.Xmin + 1, row, box.Xmax - 1, row + cY + 1);
        if (item->key) {
            PenColor(14);
            MoveTo(item->rect.Xmax - cX, item->rect.Ymax - 1);
            DrawChar(item->key);
            PenColor(7);
        }
        if (item->flags & ITEM_FRAMED) FrameRect(&item->rect);
        if (item->flags & ITEM_DISABLED) lowlite_rect(&item->rect);
        row += cY + 2;
    }
    PenPattern(1);
}

void draw_box(Menu* menu) {
    close_box(menu);
    _rect box;
    if (menu->flags & MENU_BAR) {
        SetRect(&box, 0, 0, screenR.Xmax, cY + 1);
    } else {
        const _rect& title = menu->title_rect;
        const int32_t bottom = title.Ymax + (menu->last_item + 1) * (cY + 2) + 1;
        SetRect(&box, title.Xmin, title.Ymax, title.Xmin + menu->width + 3,
                static_cast<int16_t>(std::min<int32_t>(bottom, screenR.Ymax)));
    }
    if (box.Xmax > screenR.Xmax) OffsetRect(&box, screenR.Xmax - box.Xmax, 0);
    menu->pull_rect = box;

    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    _penState pen;
    GetPenState(&pen);
    HideCursor();
    if (!(menu->flags & MENU_NO_SAVE)) {
        menu->save_area = save_rect_area(&box, chrome.ground);
        if (!menu->save_area) {
            mem_err("Menu.SaveArea");
            meta_stop();
            std::exit(2);
        }
    }
    // Frames and titles in the chrome's ink, whatever pen the last drawing left.
    PenColor(chrome.ink);
    FrameRect(&box);
    if (menu->flags & MENU_BAR)
        draw_titles(box);
    else
        draw_items(menu, box);
    ShowCursor();
    SetPenState(&pen);
    SetPort(previous);
}

MenuItem* find_item(int16_t menu_number, int16_t item_number) {
    if (!valid_chain()) return nullptr;
    Menu* menu = bar.next;
    for (int16_t n = 1; menu && n < menu_number; ++n) menu = menu->next;
    // A number below 1 skips the counting loop and would otherwise pick the first menu; the item
    // number gets the same test below.
    if (!menu || menu_number < 1) return nullptr;
    MenuItem* item = menu->items;
    for (int16_t n = 1; item && n < item_number; ++n) item = item->next;
    return item_number < 1 ? nullptr : item;
}

// While a button is held: the menu under the pointer on the bar is pulled
// down and the item under it highlighted.
void follow_held_button() {
    _point last = {-1, -1};
    while (evnt.eventState & kButtonsAll) {
        get_event_pt();
        if (EqualPt(&Pt, &last)) continue;
        last = Pt;
        if (open_menu) track_items(open_menu);
        if (!PtInRect(&Pt, &bar.pull_rect)) continue;
        int16_t number = 0;
        for (Menu* m = bar.next; m; m = m->next) {
            ++number;
            if (m == open_menu || !PtInRect(&Pt, &m->title_rect)) continue;
            if (open_menu) close_box(open_menu);
            draw_box(m);
            open_menu = m;
            open_number = number;
            Pt = last;  // closing the other menu moved it off the screen
            break;
        }
    }
}

void wait_for_buttons_up() {
    while (evnt.eventState & kButtonsAll) get_event_pt();
}

_point centre_of(const _rect& r) {
    return {static_cast<int16_t>((r.Xmin + r.Xmax) / 2), static_cast<int16_t>((r.Ymin + r.Ymax) / 2)};
}

// Up and Down: the highlight to the next enabled item shown above or below
// (round the end), as if the pointer stood on it.
void step_items(int direction) {
    int count = 0;
    for (const MenuItem* item = open_menu->items; item; item = item->next) ++count;
    // With none lit, Down starts at the first item and Up at the last.
    int number = open_item ? open_item : direction > 0 ? 0 : count + 1;
    for (int tries = 0; tries < count; ++tries) {
        number += direction;
        if (number < 1) number = count;
        if (number > count) number = 1;
        MenuItem* item = open_menu->items;
        for (int n = 1; n < number; ++n) item = item->next;
        if ((item->flags & ITEM_DISABLED) || item->rect.Xmax < item->rect.Xmin) continue;
        const _point pointer = Pt;
        Pt = centre_of(item->rect);
        track_items(open_menu);
        Pt = pointer;
        return;
    }
}

// Left and Right: the neighbouring menu on the bar pulled down instead.
void step_menus(int direction) {
    int count = 0;
    for (const Menu* m = bar.next; m; m = m->next) ++count;
    int number = open_number;
    for (int tries = 0; tries < count; ++tries) {
        number = (number - 1 + direction + count) % count + 1;
        Menu* m = bar.next;
        for (int n = 1; n < number; ++n) m = m->next;
        if (m->title_rect.Xmax < m->title_rect.Xmin) continue;  // not on the bar
        const _point pointer = Pt;
        close_box(open_menu);
        draw_box(m);
        open_menu = m;
        open_number = static_cast<int16_t>(number);
        Pt = pointer;
        return;
    }
}

enum class OpenMenuAnswer { kPress, kClose, kChoose };

// With the menu left open after a click on its title: the highlight follows
// the pointer, or the arrow keys, until a press on another title or in the
// menu (kPress), Enter on a highlighted item (kChoose), or Esc, a press
// elsewhere or on its own title again, which close it (kClose).
OpenMenuAnswer wait_for_click() {
    _point last = Pt;
    for (;;) {
        const bool taken = get_event_pt();
        if (!EqualPt(&Pt, &last)) {
            last = Pt;
            track_items(open_menu);
        }
        if (taken && !(evnt.eventState & kButtonsAll)) {
            switch (evnt.eventScan) {
            case kScanEsc: return OpenMenuAnswer::kClose;
            case kScanUp: step_items(-1); break;
            case kScanDown: step_items(1); break;
            case kScanLeft: step_menus(-1); break;
            case kScanRight: step_menus(1); break;
            case kScanEnter:
                if (open_item) return OpenMenuAnswer::kChoose;
                break;
            default: break;
            }
            continue;
        }
        if (!(evnt.eventState & kButtonsAll)) continue;
        const bool on_bar = PtInRect(&Pt, &bar.pull_rect) && !PtInRect(&Pt, &open_menu->title_rect);
        if (on_bar || PtInRect(&Pt, &open_menu->pull_rect)) return OpenMenuAnswer::kPress;
        wait_for_buttons_up();
        return OpenMenuAnswer::kClose;
    }
}

}  // namespace

uint8_t init_menus(Menu* first) {
    bar.next = first;
    if (!valid_chain()) return 1;
    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    for (Menu* m = bar.next; m; m = m->next) {
        m->width = StringWidth(m->title) + cX;
        for (const MenuItem* item = m->items; item; item = item->next) {
            // The two cells leave room for the key. With cX 8 and a 40-pixel text, width is 56;
            // the text ends at 42 from the box's left edge and the key is drawn at 50.
            const int16_t wanted = StringWidth(item->text) + (item->key ? 2 * cX : 3);
            m->width = std::max(m->width, wanted);
        }
    }
    SetPort(previous);
    draw_box(&bar);
    return 0;
}

int16_t do_menu() {
    if (!(evnt.eventState & kButtonsAll) || !PtInRect(&Pt, &bar.pull_rect) || !valid_chain())
        return 0;
    _palData palette[16];
    read_palette(palette, 0, 15);
    write_palette(default_palette, 0, 15);
    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    open_menu = nullptr;
    open_number = 0;
    open_item = 0;

    // A release on the title of the menu pulled down leaves it open for a
    // click; pressing, sliding and releasing on an item chooses it at once.
    bool closed = false;
    for (;;) {
        follow_held_button();
        if (!open_menu || !PtInRect(&Pt, &open_menu->title_rect)) break;
        const OpenMenuAnswer answer = wait_for_click();
        if (answer == OpenMenuAnswer::kPress) continue;
        closed = answer == OpenMenuAnswer::kClose;
        break;
    }

    const int16_t command = closed ? 0 : static_cast<int16_t>(open_number * 256 + open_item);
    if (open_menu) close_box(open_menu);
    write_palette(palette, 0, 15);
    SetPort(previous);
    return command;
}

int16_t check_menu_hotkeys(char c) {
    // Events without a character (mouse presses, extended keys) name no item.
    if (c == 0 || !valid_chain()) return 0;
    int16_t menu_number = 0;
    for (const Menu* m = bar.next; m; m = m->next) {
        ++menu_number;
        int16_t item_number = 0;
        for (const MenuItem* item = m->items; item; item = item->next) {
            // Disabled items are counted too, so an item's number does not change when others are
            // switched on or off.
            ++item_number;
            if (item->key == c && !(item->flags & ITEM_DISABLED))
                return static_cast<int16_t>(menu_number * 256 + item_number);
        }
    }
    return 0;
}

void activate_menu_item(int16_t menu, int16_t item) {
    if (MenuItem* found = find_item(menu, item)) found->flags &= ~ITEM_DISABLED;
}

void inactivate_menu_item(int16_t menu, int16_t item) {
    if (MenuItem* found = find_item(menu, item)) found->flags |= ITEM_DISABLED;
}

// Only unlinks the chain: the records remain the caller's and the drawn bar stays on the screen.
void menu_cleanup() {
    _metaPort* previous = nullptr;
    change_port(theport, &previous);
    bar.next = nullptr;
    SetPort(previous);
}
