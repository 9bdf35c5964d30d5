// In-process graphics for the tests of the program's own layers (glyph fonts,
// menus, start-up and the main loop): the kit started once per test program
// through meta_init on the headless display, as the program starts it, and a
// clean screen with no window for every test.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/shared_state.h"
#include "platform/graphics/headless_control.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace program_test {

inline void start_graphics() {
    static const bool started = [] {
        char name[] = "program_test";
        char* argv[] = {name, nullptr};
        return meta_init(1, argv) == 0;
    }();
    ASSERT_TRUE(started);
}

// Feeds lines to the headless display's event script.
inline void script(const std::string& lines) {
    std::string error;
    ASSERT_TRUE(kit::AppendHeadlessScript(lines, error)) << error;
}

inline uint8_t screen_pixel(int x, int y) { return thebitmap->rowTable[0][y][x]; }

// Waits for the next press of a mouse button, as the main loop does.
inline void wait_for_press() {
    do get_event_pt();
    while (!(evnt.eventState & kButtonsAll));
}

class ProgramScreen : public ::testing::Test {
protected:
    void SetUp() override {
        start_graphics();
        close_windows();
        graphics_defaults(nullptr);
        EraseRect(&screenR);
        restore_screen = 0;
    }
    void TearDown() override { close_windows(); }

    static void close_windows() {
        while (FirstWindow.next != &FirstWindow) close_window(FirstWindow.next->window);
    }
};

}  // namespace program_test
