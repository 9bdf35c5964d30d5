// A scripted session on the headless display: windows are opened, one is
// dragged by its title bar and one closed by its close box, the way the main
// loop routes presses; the screenshots are checked at the pixels that the
// window geometry fixes.
#include <gtest/gtest.h>

#include <string>

#include "core/main_loop.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/graphics_restore.h"

namespace {

using support::script;

const support::Rgb kWhite{255, 255, 255};
const support::Rgb kBlack{0, 0, 0};

support::Rgb rgb_of(int index) {
    _palData entry;
    read_palette(&entry, static_cast<int16_t>(index), static_cast<int16_t>(index));
    return {static_cast<uint8_t>(entry.palRed >> 8), static_cast<uint8_t>(entry.palGreen >> 8),
            static_cast<uint8_t>(entry.palBlue >> 8)};
}

void redraw_if_asked() {
    if (restore_screen) restore_display(nullptr);
}

// Runs until the key q.
void run_session() {
    for (;;) {
        redraw_if_asked();
        if (!get_event_pt()) continue;
        if (evnt.eventChar == 'q') return;
        if (evnt.eventState & kButtonLeft) route_press();
    }
}

class WindowSession : public support::ScreenSession {
protected:
    Window alpha{}, beta{};
    support::TempDir dir;

    static void open_filled(Window& w, const char* title, int left, int top, int colour) {
        w.title = title;
        w.left = static_cast<int16_t>(left);
        w.top = static_cast<int16_t>(top);
        w.width = w.bitmap_width = 200;
        w.height = w.bitmap_height = 120;
        w.flags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;
        ASSERT_EQ(open_window(&w), 0);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x) w.port->portBMap->rowTable[0][y][x] = static_cast<uint8_t>(colour);
        w.refresh(&w);
    }

    support::RgbImage shot(const std::string& name) {
        const support::RgbImage image = support::read_png(dir.file(name));
        EXPECT_EQ(image.width, 640);
        EXPECT_EQ(image.height, 480);
        return image;
    }
};

// Frame edges, close box centre row and the drag bar's state of a window
// whose frame's top-left is (left, top).
void expect_window_at(const support::RgbImage& image, int left, int top, bool active,
                      support::Rgb contents) {
    SCOPED_TRACE(std::to_string(left) + "," + std::to_string(top));
    const int right = left + 201, bottom = top + 11 + 120;
    for (int x = left; x <= right; ++x) {
        ASSERT_EQ(image.at(x, top), kWhite) << x;
        ASSERT_EQ(image.at(x, top + 10), kWhite) << x;
        ASSERT_EQ(image.at(x, bottom), kWhite) << x;
    }
    for (int y = top; y <= bottom; ++y) {
        ASSERT_EQ(image.at(left, y), kWhite) << y;
        ASSERT_EQ(image.at(right, y), kWhite) << y;
    }
    const bool lit[11] = {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(image.at(left + i, top + 5), lit[i] ? kWhite : kBlack) << i;
    EXPECT_EQ(image.at(right - 5, top + 5), active ? kWhite : kBlack);
    EXPECT_EQ(image.at(left + 1, top + 11), contents);
    EXPECT_EQ(image.at(right - 1, bottom - 1), contents);
}

TEST_F(WindowSession, DragByTheTitleBarAndCloseByTheCloseBox) {
    open_filled(alpha, "Alpha", 20, 30, 10);
    open_filled(beta, "Beta", 120, 90, 12);
    const support::Rgb green = rgb_of(10), red = rgb_of(12);

    // Beta is dragged by (+250, +200), then Alpha's close box is clicked.
    script("shot " + dir.file("opened.png") + "\n"
           "move 180 95\npress left\nmove 300 200\nmove 430 295\nrelease left\n"
           "shot " + dir.file("dragged.png") + "\n"
           "click 25 35\n"
           "shot " + dir.file("closed.png") + "\n"
           "key q\n");
    HideCursor();  // the shots show the screen without the pointer drawn over it
    run_session();
    ShowCursor();

    support::RgbImage opened = shot("opened.png");
    expect_window_at(opened, 120, 90, true, red);
    // Alpha lies behind: its frame shows where Beta does not cover it,
    // and Beta's frame crosses Alpha's contents.
    EXPECT_EQ(opened.at(20, 30), kWhite);
    EXPECT_EQ(opened.at(110, 100), green);
    EXPECT_EQ(opened.at(200, 90), kWhite);
    EXPECT_EQ(opened.at(200 - 5, 35), kBlack);  // Alpha's drag bar: inactive

    support::RgbImage dragged = shot("dragged.png");
    expect_window_at(dragged, 370, 290, true, red);
    expect_window_at(dragged, 20, 30, false, green);
    EXPECT_EQ(dragged.at(300, 200), kBlack);  // Beta's old place, now empty

    support::RgbImage closed = shot("closed.png");
    expect_window_at(closed, 370, 290, true, red);
    for (int y = 30; y <= 30 + 131; y += 7)
        for (int x = 20; x <= 20 + 201; x += 7) ASSERT_EQ(closed.at(x, y), kBlack) << x << "," << y;
    EXPECT_FALSE(alpha.flags & WIN_OPEN);
    EXPECT_EQ(FirstWindow.next->window, &beta);
    EXPECT_EQ(FirstWindow.next->next, &FirstWindow);
    close_window(&beta);
}

}  // namespace
