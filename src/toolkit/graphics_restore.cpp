#include "toolkit/graphics_restore.h"
#include "core/shared_state.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/menu.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

void restore_display(Menu* first) {
    if (!(metastatus & kMetaGraphics)) return;
    change_port(theport, nullptr);
    HideCursor();
    EraseRect(&screenR);
    if (first) init_menus(first);
    ShowCursor();
    for (WindowNode* node = FirstWindow.prev; node != &FirstWindow; node = node->prev)
        window_to_front(node->window, 0);
    restore_screen = 0;
    change_port(theport, nullptr);
}
