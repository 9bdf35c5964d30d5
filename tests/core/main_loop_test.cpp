#include "core/main_loop.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/window_operations.h"
#include "editing/magnifier.h"
#include "editing/touchup.h"
#include "support/screen_session.h"

namespace {

using support::screen_pixel;
using support::script;

class MainLoop : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        bind_window_operations();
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
    EXPECT_EQ(menunum, 0x010C);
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

// The gridded source as import processing leaves it: 10 x 6 stitches of
// 8 x 8 pixels, no grid lines, all black, shown at (301, 211).
class TouchUpRouting : public MainLoop {
protected:
    void SetUp() override {
        MainLoop::SetUp();
        reduced = Dimensions{10, 6, 8, 8, 80, 48, 0, 0, 0};
        Window& w = source();
        w.left = 300;
        w.top = 200;
        w.width = w.bitmap_width = 80;
        w.height = w.bitmap_height = 48;
        ASSERT_EQ(open_window(&w), 0);
        w.refresh(&w);
        open_touchup_palette(2, 15);
        ASSERT_NE(touchup_window, nullptr);
    }
    void TearDown() override {
        if (touchup_window) touchup_window->close(touchup_window);
        MainLoop::TearDown();
    }
    static Window& source() { return windowarray[kSourceWindow]; }
    // A click as the loop sees it: one turn for the press, one for the release.
    static void click_turns(int x, int y) {
        script("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
        main_loop_turn();
        main_loop_turn();
    }
    // Stitch (c, r) in the window's image and on the screen.
    static int image_stitch(int c, int r) { return source().port->portBMap->rowTable[0][8 * r + 4][8 * c + 4]; }
    static int screen_stitch(int c, int r) { return screen_pixel(301 + 8 * c + 4, 211 + 8 * r + 4); }
};

TEST_F(TouchUpRouting, HoldingTheButtonRecoloursEveryStitchThePointerPasses) {
    touchup_color = 5;
    script("move 305 215\npress left\n");
    main_loop_turn();
    EXPECT_EQ(FirstWindow.next->window, &source()) << "the press brought the source forward";
    script("move 313 215\n");
    main_loop_turn();
    script("move 322 226\n");
    main_loop_turn();
    script("release left\nmove 340 250\n");
    main_loop_turn();
    const struct {
        int c, r, colour;
    } stitches[] = {{0, 0, 5}, {1, 0, 5}, {2, 1, 5}, {1, 1, 0}, {2, 0, 0}, {4, 4, 0}};
    for (const auto& s : stitches) {
        EXPECT_EQ(image_stitch(s.c, s.r), s.colour) << s.c << "," << s.r;
        EXPECT_EQ(screen_stitch(s.c, s.r), s.colour) << s.c << "," << s.r;
    }
    EXPECT_EQ(menunum, 0);
}

TEST_F(TouchUpRouting, AClickOnThePaletteChoosesTheColourUnderIt) {
    // The palette's content starts at (51, 91); the fourth swatch is colour 5.
    script("click 90 96\n");
    main_loop_turn();
    EXPECT_EQ(touchup_color, 5);
    script("click 305 215\n");
    main_loop_turn();
    EXPECT_EQ(image_stitch(0, 0), 5);
}

TEST_F(TouchUpRouting, APressInTheMagnifierTouchesUpTheWindowUnderItsPoint) {
    touchup_color = 6;
    // The square covers the source's top-left corner: stitches 0 to 2 across and down.
    lasso_box = {301, 211, 321, 231};
    Window& magnifier = windowarray[kMagnifyWindow];
    ASSERT_EQ(magnify(kMagnifyFactor, &magnifier), 0);
    ASSERT_EQ(FirstWindow.next->window, &magnifier);
    const _rect box = magnifier.box;
    // Screen point (314, 220) is stitch (1, 1) of the source.
    script("click " + std::to_string(box.Xmin + 3 * 13 + 2) + " " + std::to_string(box.Ymin + 3 * 9 + 1) + "\n");
    main_loop_turn();
    EXPECT_EQ(image_stitch(1, 1), 6);
    EXPECT_EQ(screen_stitch(1, 1), 6);
    EXPECT_EQ(image_stitch(0, 0), 0);
    EXPECT_EQ(FirstWindow.next->window, &magnifier) << "the magnifier stays in front";
    // Redrawn: the stitch's pixels (309..316, 219..226) appear three times enlarged.
    EXPECT_EQ(screen_pixel(box.Xmin + 3 * (309 - 301), box.Ymin + 3 * (219 - 211)), 6);
    EXPECT_EQ(screen_pixel(box.Xmin + 3 * (316 - 301) + 2, box.Ymin + 3 * (226 - 211) + 2), 6);
    EXPECT_EQ(screen_pixel(box.Xmin + 3 * (308 - 301) + 2, box.Ymin + 3 * (219 - 211)), 0);
    magnifier.close(&magnifier);
}

TEST_F(TouchUpRouting, ADirectTouchUpRenewsTheMagnifierUnlessAWindowCoversIt) {
    Window& magnifier = windowarray[kMagnifyWindow];
    const struct {
        const char* name;
        _rect square;
        int16_t magnifier_left, magnifier_top;
        int press_x;
        bool renewed;
    } cases[] = {
        {"press inside the square", {301, 211, 321, 231}, 180, 40, 305, true},
        {"stitch reaching into the square, press outside it", {305, 211, 325, 231}, 180, 40, 302, true},
        {"the touched window comes in front of the magnifier", {301, 211, 321, 231}, 330, 190, 305, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        touchup_color = 0;
        click_turns(305, 215);  // stitch (0, 0) black again
        lasso_box = c.square;
        magnifier.left = c.magnifier_left;
        magnifier.top = c.magnifier_top;
        ASSERT_EQ(magnify(kMagnifyFactor, &magnifier), 0);
        touchup_color = 5;
        click_turns(c.press_x, 215);
        ASSERT_EQ(image_stitch(0, 0), 5);
        if (c.renewed) {
            // The first block shows the square's top-left pixel, inside stitch (0, 0).
            EXPECT_EQ(screen_pixel(magnifier.box.Xmin, magnifier.box.Ymin), 5);
        } else {
            // Where the magnifier lies under the source, the zoom (of stitch (0, 0)) must not show.
            EXPECT_EQ(screen_pixel(335, 215), image_stitch(4, 0)) << "the source shows its own image";
        }
        magnifier.close(&magnifier);
    }
    magnifier.left = 180;
    magnifier.top = 40;
}

TEST(MagnifyCommand, TheSquareHoldsFiveStitchesOfTheActiveImageWithinLimits) {
    const struct {
        bool active;
        int16_t stitch_x, stitch_y, side;
    } cases[] = {{false, 0, 0, 20}, {true, 2, 3, 20}, {true, 8, 8, 40}, {true, 8, 6, 40},
                 {true, 5, 9, 45}, {true, 100, 4, 479}};
    support::start_graphics();
    Dimensions d{};
    Window w{};
    w.dims = &d;
    for (const auto& c : cases) {
        d.stitch_size_x = c.stitch_x;
        d.stitch_size_y = c.stitch_y;
        ActiveWindow = c.active ? &w : nullptr;
        EXPECT_EQ(magnify_box_size(), c.side) << c.stitch_x << " x " << c.stitch_y;
    }
    Window no_image{};
    ActiveWindow = &no_image;
    EXPECT_EQ(magnify_box_size(), 20) << "an active window without an image";
    ActiveWindow = nullptr;
}

}  // namespace
