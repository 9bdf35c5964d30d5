#include "core/main_loop.h"
#include <initializer_list>
#include "core/commands.h"
#include "core/picture_commands.h"
#include "core/startup.h"
#include "editing/back_stitch_tool.h"
#include "editing/magnifier.h"
#include "editing/touchup.h"
#include "editing/undo_steps.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/menu.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

bool is_open(int window) { return (windowarray[window].flags & WIN_OPEN) != 0; }

void enable_items(bool enabled, int16_t menu, int16_t item) {
    if (enabled)
        activate_menu_item(menu, item);
    else
        inactivate_menu_item(menu, item);
}

// Waits for an event; while a button is held every turn goes on at once.
void wait_for_event() {
    while (!get_event_pt() && !(evnt.eventState & kButtonsAll)) {
    }
}

// The magnifier zooms straight onto the screen, so it is renewed only while no
// window in front of it covers part of it; else it catches up when it is next
// redrawn.
void refresh_uncovered_magnifier(Window* magnifier) {
    if (!covered_in_front(magnifier, &magnifier->frame)) magnifier->refresh(magnifier);
}

// A press in the magnifier stands for the screen point it magnifies: the
// stitch there is touched up in the window under that point.
void touch_up_through_magnifier(Window* magnifier) {
    Pt.X = static_cast<int16_t>((Pt.X - magnifier->box.Xmin) / kMagnifyFactor + lasso_box.Xmin);
    Pt.Y = static_cast<int16_t>((Pt.Y - magnifier->box.Ymin) / kMagnifyFactor + lasso_box.Ymin);
    for (WindowNode* node = FirstWindow.next; node != &FirstWindow; node = node->next) {
        Window* w = node->window;
        if (w == magnifier || !PtInRect(&Pt, &w->frame)) continue;
        touchup(w);
        refresh_uncovered_magnifier(magnifier);
        return;
    }
}

void route_to_window(Window* w, bool in_front) {
    if (PtInRect(&Pt, &w->close_box)) {
        if (may_discard(window_number(w))) w->close(w);
        // The press is used up: it must not reach the menu bar as well.
        evnt.eventState &= ~kButtonLeft;
        return;
    }
    if (!in_front) window_to_front(w, 1);
    move_window(w);

    Window* magnifier = &windowarray[kMagnifyWindow];
    if (w == magnifier && PtInRect(&Pt, &w->box)) {
        touch_up_through_magnifier(magnifier);
        return;
    }
    touchup(w);
    // A stitch reaches into the square whenever its window does, even when the
    // press itself lies outside it.
    if ((magnifier->flags & WIN_OPEN) && InceptRect(&w->frame, &lasso_box, nullptr))
        refresh_uncovered_magnifier(magnifier);
}

}  // namespace

void route_press() {
    for (WindowNode* node = FirstWindow.next; node != &FirstWindow; node = node->next) {
        if (!PtInRect(&Pt, &node->window->frame)) continue;
        route_to_window(node->window, node == FirstWindow.next);
        break;
    }
    const bool palette_in_front = touchup_window && (touchup_window->flags & WIN_OPEN) &&
                                  FirstWindow.next->window == touchup_window;
    if (palette_in_front) get_touchup_color();
}

void update_menu_items() {
    const bool import_open = is_open(kImportWindow);
    enable_items(import_open, 3, 1);
    enable_items(import_open, 2, 2);

    const bool source_open = is_open(kSourceWindow);
    for (int16_t item : {4, 5, 6, 7, 8, 11}) enable_items(source_open, 1, item);
    enable_items(source_open, 2, 1);
    enable_items(source_open, 3, 2);
    enable_items(source_open, 3, 4);

    const bool output_open = is_open(kOutputWindow);
    enable_items(output_open, 1, 3);
    enable_items(output_open, 3, 3);

    enable_items(undo_history.can_undo(), kEditMenu, 1);
    enable_items(undo_history.can_redo(), kEditMenu, 2);
}

void main_loop_turn() {
    if (take_quit_request()) quit_program();
    if (restore_screen) restore_display(program_menus);
    update_menu_items();
    // Positions are read in the current port's coordinates: windows and the
    // bar are hit-tested in the screen's.
    change_port(theport, nullptr);
    wait_for_event();
    if (evnt.eventScan == kScanDropped) {
        const bool as_source = (evnt.eventState & kShiftBits) != 0;
        run_as_one_step([as_source] { load_dropped_picture(DroppedFile(), as_source); });
        return;
    }
    if (evnt.eventState & kButtonLeft) {
        route_press();
    } else {
        finish_stroke();
        // The right button unpicks back stitches while that tool is chosen;
        // otherwise it pans as the middle one does.
        if ((evnt.eventState & kButtonRight) && back_stitch_tool_chosen && touchup_window)
            unpick_back_stitch();
        else if (pan_window(window_under_pointer()))
            return;
    }
    menunum = check_menu_hotkeys(edit_key(evnt.eventChar, evnt.eventState));
    if (menunum == 0) menunum = do_menu();
    if (menunum != 0) {
        do_command();
    } else {
        scrolling();
        wheel_scrolling();
    }
}

void main_loop() {
    for (;;) main_loop_turn();
}
