// Gadgets: the controls of the dialogs (push buttons, image check boxes, text
// buttons and one-line text fields), kept in singly linked lists. A dialog
// learns the user's choice as the chosen gadget's position in its list.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

constexpr uint32_t GAD_STRING = 0x1;          // editable text field: choosing it edits it
constexpr uint32_t GAD_BUTTON = 0x2;          // marks push buttons
constexpr uint32_t GAD_KEEP_BUFFER = 0x4;     // text is used in place, no private copy
constexpr uint32_t GAD_FIXED_RECT = 0x8;      // rect is given and kept
constexpr uint32_t GAD_NO_HIGHLIGHT = 0x10;   // no highlight while held, state kept on release
constexpr uint32_t GAD_MARKED = 0x20;         // the line shown is marked (scroller lines)
constexpr uint32_t GAD_READY = 0x40;          // prepared by set_gadget; only ready gadgets draw
constexpr uint32_t GAD_FRAME = 0x80;
constexpr uint32_t GAD_BEVEL = 0x100;
constexpr uint32_t GAD_TOGGLE = 0x200;        // toggles on release
constexpr uint32_t GAD_IMAGE = 0x400;         // drawn from its two images instead of inverted
constexpr uint32_t GAD_TEXT = 0x800;          // shows text
constexpr uint32_t GAD_IMMEDIATE = 0x1000;    // chosen as soon as the pointer is over it
constexpr uint32_t GAD_DOUBLE_BEVEL = 0x4000;
constexpr uint32_t GAD_NO_TOGGLE = 0x8000;    // toggle whose state never changes
constexpr uint32_t GAD_SHADOW = 0x10000;
// A text field whose typed letters keep their case (file names and paths);
// every other field upper-cases what is typed.
constexpr uint32_t GAD_KEEP_CASE = 0x20000;

struct Gadget {
    Gadget* next;          // null ends the list; the first gadget has index 0
    const char* label;     // drawn beside the gadget; null: none
    int16_t label_offset;  // label starts this far left of rect; 0: its width + 4
    int16_t label_rise;    // label baseline is rect bottom minus this
    _rect rect;            // where it is drawn and hit
    char* text;            // text buffer; image gadgets: the image shown when off
    int16_t max_chars;     // text buffer size without the terminating zero
    int16_t text_x, text_y;
    int32_t pen, back;     // -1: the screen port's colours
    int16_t state;         // toggle state; others: pointer over it while held
    uint32_t flags;
    const void* alt_image; // image gadgets: the image shown when on
    char key;              // hot key, case-sensitive; 0: none
    int32_t cur_pen, cur_back;
};

// Index of the gadget chosen by the last get_selection (-1 none), and the gadget.
extern int16_t gadget_selected;
extern Gadget* last_gad;

// Makes *g a push button showing caption, which it keeps (no copy), in the
// screen port's colours, with hot key key; next follows it in its list.
void text_button(Gadget* g, const char* caption, char key, Gadget* next);
// Places the text (-1 keeps the stored coordinate), prepares and draws the gadget.
void set_gadget(Gadget* g, int x, int y);
// Draws a ready gadget: text, label, frames, toggle state.
void refresh_gadget(Gadget* g);
// Handles the press or key now in evnt against the list until the button is
// released; sets gadget_selected and last_gad.
void get_selection(Gadget* list);
// Reads events until some gadget of the list is chosen.
void wait_for_gadget(Gadget* list);
