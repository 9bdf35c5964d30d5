#include "core/main_loop.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "support/screen_session.h"

namespace {

using support::screen_pixel;
using support::script;

class MainLoop : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(init_menus(program_menus), 0);
        menunum = 0;
    }
    void TearDown() override {
        while (get_event_pt()) {
        }
        menu_cleanup();
        ScreenSession::TearDown();
    }
    // A picture window as the program opens them, with its own port and bitmap.
    static void open_picture(Window& w, int16_t left, int16_t top) {
        w = Window{};
        w.title = "Picture";
        w.left = left;
        w.top = top;
        w.flags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;
        w.width = w.bitmap_width = 120;
        w.height = w.bitmap_height = 90;
        ASSERT_EQ(open_window(&w), 0);
    }
};

TEST_F(MainLoop, ACloseBoxUnderTheBarClosesItsWindowAndChoosesNoCommand) {
    // The import window's place: its close box reaches into the menu bar.
    Window w;
    open_picture(w, 0, 12);
    ASSERT_EQ(CurrentPort(), w.port) << "opening leaves the window's own port current";
    script("click 5 14\n");
    main_loop_turn();
    EXPECT_FALSE(w.flags & WIN_OPEN);
    EXPECT_EQ(menunum, 0) << "the press did not reach the menu bar";
    EXPECT_EQ(FirstWindow.next, &FirstWindow);
}

TEST_F(MainLoop, APressOnABackWindowBringsItToTheFrontAndDragsIt) {
    Window back, front;
    open_picture(back, 100, 100);
    open_picture(front, 150, 130);
    ASSERT_EQ(FirstWindow.next->window, &front);
    const _rect before = back.frame;
    // Grab the back window's title bar where the front one leaves it showing.
    script("move 120 105\npress left\nmove 170 135\nmove 180 145\nrelease left\n");
    main_loop_turn();
    EXPECT_EQ(FirstWindow.next->window, &back);
    EXPECT_EQ(ActiveWindow, &back);
    EXPECT_EQ(back.frame.Xmin, before.Xmin + 60);
    EXPECT_EQ(back.frame.Ymin, before.Ymin + 40);
    EXPECT_EQ(menunum, 0);
    close_window(&front);
    close_window(&back);
}

TEST_F(MainLoop, HotKeysChooseEnabledCommandsOnly) {
    script("key s\n");
    main_loop_turn();
    EXPECT_EQ(menunum, 0) << "Save Output Brush needs an output chart";
    script("key a\nwait 10\nclick 300 300\n");  // About, dismissed by the click
    main_loop_turn();
    EXPECT_EQ(menunum, 0x010A);
}

TEST_F(MainLoop, ARequestedRestoreRepaintsTheScreenFirst) {
    // Whatever pen the last drawing left, the bar comes back in white.
    PenColor(9);
    PaintRect(&screenR);
    restore_screen = 1;
    script("key x\n");
    main_loop_turn();
    EXPECT_EQ(restore_screen, 0);
    EXPECT_EQ(screen_pixel(320, 0), 15) << "the bar";
    EXPECT_EQ(screen_pixel(320, 240), 0) << "the rest erased";
}

}  // namespace
