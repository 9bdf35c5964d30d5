/*
 * Repaints in layers on the screen port, the bar before the windows, so that later windows cover
 * earlier ones.
 */
#include "toolkit/graphics_restore.h"
#include "platform/graphics/kit.h"
#include "toolkit/menu.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

uint8_t restore_screen = 0;

void restore_display(Menu* first) {
    if (!(metastatus & kMetaGraphics)) return;
    change_port(theport, nullptr);
    HideCursor();
    EraseRect(&screenR);
    if (first) init_menus(first);
    ShowCursor();
    // The walk ends on reaching FirstWindow again, whose own window is not drawn.
    for (WindowNode* node = FirstWindow.prev; node != &FirstWindow; node = node->prev)
        window_to_front(node->window, 0);
    restore_screen = 0;
    change_port(theport, nullptr);
}
