// The menu bar and its pull-down menus: drawing, item tracking, hot keys,
// enabling and disabling items. Commands come out as menu * 256 + item.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

constexpr uint32_t MENU_PULLDOWN = 0x1;
constexpr uint32_t MENU_NO_SAVE = 0x10;      // nothing is saved under the box
constexpr uint32_t MENU_BAR = 0x40000000;    // the record is the bar itself

constexpr uint32_t ITEM_FRAMED = 0x8;        // a frame around the item's row
constexpr uint32_t ITEM_DISABLED = 0x20;     // greyed, not selectable

struct MenuItem {
    MenuItem* next;       // null ends the menu
    const char* text;
    char key;             // hot key, compared case-sensitively
    const char* note;     // a second text, not shown
    uint8_t lit;          // 0 normal, 0xFF highlighted
    uint8_t unused;
    _rect rect;           // the item's row in the pulled-down box
    uint32_t flags;       // ITEM_ bits
};

struct Menu {
    Menu* next;           // next menu on the bar; null ends the chain
    MenuItem* items;
    const char* title;
    _rect title_rect;     // the title's box on the bar
    _rect pull_rect;      // the pulled-down box; (0, 0, 0, 0) when up
    void* save_area;      // screen image under pull_rect while down
    int16_t width;        // width of the item area in pixels
    int16_t last_item;    // number of items minus one
    uint32_t flags;       // MENU_ bits
};

// Makes first the bar's chain, works out the widths and draws the bar.
// 0 done, 1 invalid chain ("No menu system", "Invalid menu system").
uint8_t init_menus(Menu* first);
// One pull-down interaction for a button pressed on the bar: the command
// chosen, item 0 when released off the items, 0 when no menu opened.
int16_t do_menu();
// The command of the first enabled item whose key is c; 0 when none.
int16_t check_menu_hotkeys(char c);
// Enable or disable an item by numbers counted from 1; numbers beyond the
// chain or the menu change nothing.
void activate_menu_item(int16_t menu, int16_t item);
void inactivate_menu_item(int16_t menu, int16_t item);
// Empties the bar's chain.
void menu_cleanup();
