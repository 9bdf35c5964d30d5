#include "toolkit/graphics_restore.h"
#include "platform/graphics/kit.h"
#include "toolkit/common_colors.h"
#include "toolkit/menu.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

uint8_t restore_screen = 0;

void restore_display(Menu* first) {
    if (!(metastatus & kMetaGraphics)) return;
    change_port(theport, nullptr);
    // Every window shows its palette in turn as it is drawn: all of them
    // take the chrome of the one that stays on the display.
    hold_chrome(chrome_after_redraw());
    _penState pen;
    GetPenState(&pen);
    BackColor(chrome.ground);
    HideCursor();
    EraseRect(&screenR);
    if (first) init_menus(first);
    ShowCursor();
    SetPenState(&pen);
    for (WindowNode* node = FirstWindow.prev; node != &FirstWindow; node = node->prev)
        window_to_front(node->window, 0);
    release_chrome();
    restore_screen = 0;
    change_port(theport, nullptr);
}
