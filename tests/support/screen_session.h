// In-process graphics for the tests of the layers over the kit (toolkit,
// glyph fonts, menus, start-up, the main loop): the kit started once per test
// program through meta_init on the headless display, as the program starts
// it, every test on an erased screen with no window open, scripted input and
// pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/shared_state.h"
#include "platform/graphics/headless_control.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace support {

inline void start_graphics() {
    static const bool started = [] {
        char name[] = "tessivar_test";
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

inline int screen_pixel(int x, int y) { return thebitmap->rowTable[0][y][x]; }

inline std::vector<uint8_t> screen_pixels() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= screenR.Ymax; ++y)
        pixels.insert(pixels.end(), thebitmap->rowTable[0][y], thebitmap->rowTable[0][y] + screenR.Xmax + 1);
    return pixels;
}

// A screen that differs from pixel to pixel, so that restored areas show.
inline void paint_test_pattern() {
    for (int y = 0; y <= screenR.Ymax; ++y)
        for (int x = 0; x <= screenR.Xmax; ++x)
            thebitmap->rowTable[0][y][x] = static_cast<uint8_t>((x / 3 + y / 2) % 16);
}

// Waits for the next press of a mouse button, as the main loop does.
inline void wait_for_press() {
    do get_event_pt();
    while (!(evnt.eventState & kButtonsAll));
}

// Every test starts on an erased screen with no window open or listed.
class ScreenSession : public ::testing::Test {
protected:
    void SetUp() override {
        start_graphics();
        close_all();
        graphics_defaults(nullptr);
        EraseRect(&screenR);
        restore_screen = 0;
    }
    void TearDown() override { close_all(); }

    static void close_all() {
        while (FirstWindow.next != &FirstWindow) close_window(FirstWindow.next->window);
        if (ActiveWindow) deactivate_window(ActiveWindow);
    }
};

}  // namespace support
