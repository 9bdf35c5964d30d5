#include "toolkit/window.h"

#include <cstring>

#include "support/failing_allocator.h"
#include "support/screen_session.h"
#include "toolkit/local_bits.h"

namespace {

using support::paint_test_pattern;
using support::screen_pixel;
using support::screen_pixels;
using support::script;

constexpr uint32_t kImageFlags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;

bool same_rect(const _rect& r, int l, int t, int rr, int b) {
    return r.Xmin == l && r.Ymin == t && r.Xmax == rr && r.Ymax == b;
}
#define EXPECT_RECT(r, l, t, rr, b) \
    EXPECT_TRUE(same_rect(r, l, t, rr, b)) << #r << " is " << r.Xmin << "," << r.Ymin << "," << r.Xmax << "," << r.Ymax

std::vector<Window*> listed_front_to_back() {
    std::vector<Window*> order;
    for (WindowNode* n = FirstWindow.next; n != &FirstWindow; n = n->next) order.push_back(n->window);
    return order;
}

class Windows : public support::ScreenSession {
protected:
    Window win[3]{};

    Window& prepare(int i, const char* title, int left, int top, int width, int height,
                    uint32_t flags, int bitmap_width = 0, int bitmap_height = 0) {
        Window& w = win[i];
        w = Window{};
        w.title = title;
        w.left = static_cast<int16_t>(left);
        w.top = static_cast<int16_t>(top);
        w.width = static_cast<int16_t>(width);
        w.height = static_cast<int16_t>(height);
        w.flags = flags;
        w.bitmap_width = static_cast<int16_t>(bitmap_width);
        w.bitmap_height = static_cast<int16_t>(bitmap_height);
        return w;
    }
};

TEST_F(Windows, TitledWindowGeometryAndDecorations) {
    Window& w = prepare(0, "Abc", 10, 20, 100, 50, kImageFlags, 100, 50);
    ASSERT_EQ(open_window(&w), 0);
    EXPECT_RECT(w.box, 11, 31, 110, 80);
    EXPECT_RECT(w.frame, 10, 20, 111, 81);
    EXPECT_RECT(w.close_box, 10, 20, 20, 30);
    EXPECT_RECT(w.drag_bar, 21, 21, 110, 29);
    EXPECT_RECT(w.viewport, 0, 0, 99, 49);
    EXPECT_EQ(w.width, 100);
    EXPECT_EQ(w.height, 50);
    EXPECT_TRUE(w.flags & WIN_OPEN);
    EXPECT_EQ(ActiveWindow, &w);
    EXPECT_EQ(w.refresh, viewport_to_screen);
    EXPECT_EQ(w.close, close_window);

    // The frame's edges, the title bar's bottom line and the close box's
    // concentric squares: 7 solid, 5 clear, 3 solid.
    for (int x = 10; x <= 111; ++x) {
        EXPECT_EQ(screen_pixel(x, 20), 15) << x;
        EXPECT_EQ(screen_pixel(x, 30), 15) << x;
        EXPECT_EQ(screen_pixel(x, 81), 15) << x;
    }
    for (int y = 20; y <= 81; ++y) {
        EXPECT_EQ(screen_pixel(10, y), 15) << y;
        EXPECT_EQ(screen_pixel(111, y), 15) << y;
    }
    const int centre_row[11] = {15, 0, 15, 0, 15, 15, 15, 0, 15, 0, 15};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(screen_pixel(10 + i, 25), centre_row[i]) << i;
    EXPECT_EQ(screen_pixel(20, 25), 15);  // the close box's right edge ends the bar
    // Active: the drag bar is inverted (the title's blank end shows light).
    EXPECT_EQ(screen_pixel(100, 25), 15);
    // The title starts one pixel into the bar and is clipped to it.
    int title_pixels = 0;
    for (int y = 21; y <= 29; ++y) {
        for (int x = 21; x <= 110; ++x) {
            const bool in_title = x >= 22 && x < 22 + 3 * cX;
            if (in_title) title_pixels += screen_pixel(x, y) == 0;
            else ASSERT_EQ(screen_pixel(x, y), 15) << x << "," << y;
        }
    }
    EXPECT_GT(title_pixels, 0);
    EXPECT_EQ(screen_pixel(50, 31), 0);  // the first row of contents
    EXPECT_EQ(screen_pixel(50, 50), 0);  // contents: the erased bitmap
    deactivate_window(&w);
    EXPECT_EQ(screen_pixel(100, 25), 0);
    EXPECT_EQ(ActiveWindow, nullptr);
    close_window(&w);
}

TEST_F(Windows, TitleShowsOnlyTheLettersThatFitWhole) {
    // The magnifier's narrowest window: a drag bar of 52 columns after the one-pixel margin.
    Window& w = prepare(0, "Magnify", 180, 40, 63, 63, WIN_SAVE_UNDER);
    ASSERT_EQ(open_window(&w), 0);
    const int text_left = w.drag_bar.Xmin + 1, whole = (w.drag_bar.Xmax - text_left + 1) / cX;
    ASSERT_EQ(whole, 6);
    int ink = 0;
    for (int y = w.drag_bar.Ymin; y <= w.drag_bar.Ymax; ++y) {
        for (int x = text_left; x < text_left + whole * cX; ++x) ink += screen_pixel(x, y) == 15;
        for (int x = text_left + whole * cX; x <= w.drag_bar.Xmax; ++x)
            EXPECT_EQ(screen_pixel(x, y), 0) << "no part of the \"y\" at " << x << "," << y;
    }
    EXPECT_GT(ink, 0) << "\"Magnif\"";
    close_window(&w);
}

TEST_F(Windows, GeometryWithoutTitleOrCloseBox) {
    Window& a = prepare(0, nullptr, 10, 20, 30, 30, WIN_NO_TITLE);
    ASSERT_EQ(open_window(&a), 0);
    EXPECT_RECT(a.box, 11, 21, 40, 50);
    EXPECT_RECT(a.frame, 10, 20, 41, 51);
    EXPECT_RECT(a.drag_bar, -1, -1, -1, -1);

    Window& b = prepare(1, "T", 100, 20, 30, 30, WIN_NO_CLOSE_BOX);
    ASSERT_EQ(open_window(&b), 0);
    EXPECT_RECT(b.close_box, -1, -1, -1, -1);
    EXPECT_RECT(b.drag_bar, 101, 21, 130, 29);  // from the frame's left edge

    Window& c = prepare(2, "T", 200, 20, 30, 30, WIN_NO_BORDER);
    ASSERT_EQ(open_window(&c), 0);
    EXPECT_RECT(c.box, 200, 20, 229, 49);
    EXPECT_RECT(c.frame, 200, 20, 229, 49);
    EXPECT_RECT(c.close_box, -1, -1, -1, -1);
    EXPECT_EQ(screen_pixel(200, 20), 0);  // nothing drawn
}

TEST_F(Windows, WindowPartlyOffScreenShrinksAndStaysInside) {
    Window& w = prepare(0, "Edge", 600, 440, 100, 100, kImageFlags, 100, 100);
    ASSERT_EQ(open_window(&w), 0);
    EXPECT_RECT(w.box, 601, 451, 638, 478);  // never the last column or row
    EXPECT_RECT(w.frame, 600, 440, 639, 479);
    EXPECT_EQ(w.width, 38);
    EXPECT_EQ(w.height, 28);
    EXPECT_EQ(w.bitmap_width, 100);
    EXPECT_EQ(screen_pixel(639, 479), 15);
}

TEST_F(Windows, BadSizesAndBoxesFail) {
    Window& w = prepare(0, "Bad", 10, 10, -3, 5, kImageFlags);
    EXPECT_EQ(open_window(&w), 1);
    EXPECT_STREQ(msg, "Bad image size: -3 X 5");
    EXPECT_FALSE(w.flags & WIN_OPEN);

    // Off the screen: "Bad Window Box" waits for a click.
    Window& off = prepare(1, "Off", 700, 10, 20, 20, kImageFlags, 20, 20);
    script("wait 5\nclick 5 5");
    EXPECT_EQ(open_window(&off), 1);
    EXPECT_FALSE(off.flags & WIN_OPEN);
    EXPECT_TRUE(listed_front_to_back().empty());
}

TEST_F(Windows, StackingOrderActivationAndPalettes) {
    _palData red[16], green[16];
    for (int i = 0; i < 16; ++i) {
        red[i] = {static_cast<uint16_t>(i * 0x1000), 0, 0};
        green[i] = {0, static_cast<uint16_t>(i * 0x1000), 0};
    }
    Window& a = prepare(0, "A", 10, 20, 200, 100, kImageFlags, 200, 100);
    a.palette = red;
    Window& b = prepare(1, "B", 60, 60, 200, 100, kImageFlags, 200, 100);
    b.palette = green;
    Window& c = prepare(2, "C", 300, 300, 50, 50, WIN_UNLISTED);
    ASSERT_EQ(open_window(&a), 0);
    ASSERT_EQ(open_window(&b), 0);
    ASSERT_EQ(open_window(&c), 0);
    EXPECT_EQ(c.node, nullptr);
    EXPECT_EQ(listed_front_to_back(), (std::vector<Window*>{&b, &a}));
    EXPECT_EQ(ActiveWindow, &b);  // C is not activatable
    EXPECT_TRUE(b.flags & WIN_ACTIVE);
    EXPECT_FALSE(a.flags & WIN_ACTIVE);
    _palData shown[16];
    read_palette(shown, 0, 15);
    EXPECT_EQ(std::memcmp(shown, green, sizeof shown), 0);

    ASSERT_EQ(window_to_front(&a, 1), 0);
    EXPECT_EQ(listed_front_to_back(), (std::vector<Window*>{&a, &b}));
    EXPECT_EQ(ActiveWindow, &a);
    read_palette(shown, 0, 15);
    EXPECT_EQ(std::memcmp(shown, red, sizeof shown), 0);
    EXPECT_EQ(screen_pixel(60, 70), 0);  // A's contents now cover B's frame

    // Redrawing every listed window from the back gives the same screen.
    std::vector<uint8_t> before = screen_pixels();
    EraseRect(&screenR);
    for (WindowNode* n = FirstWindow.prev; n != &FirstWindow; n = n->prev) window_to_front(n->window, 0);
    EXPECT_EQ(screen_pixels(), before);
    EXPECT_EQ(ActiveWindow, &a);

    // Closing the active window activates no other.
    close_window(&a);
    EXPECT_EQ(ActiveWindow, nullptr);
    EXPECT_FALSE(b.flags & WIN_ACTIVE);
    EXPECT_EQ(listed_front_to_back(), (std::vector<Window*>{&b}));
    EXPECT_EQ(window_to_front(&a, 1), 1);  // not open
    close_window(&a);                       // nothing happens
    close_window(&c);
}

TEST_F(Windows, SaveUnderPutsBackExactlyWhatWasThere) {
    paint_test_pattern();
    std::vector<uint8_t> before = screen_pixels();
    Window& w = prepare(0, "Saved", 50, 50, 120, 80, WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_SAVE_UNDER);
    ASSERT_EQ(open_window(&w), 0);
    ASSERT_NE(w.save_area, nullptr);
    EXPECT_NE(screen_pixels(), before);
    // Opening it again elsewhere closes it first: the old place is restored.
    w.left = 300;
    ASSERT_EQ(open_window(&w), 0);
    EXPECT_EQ(screen_pixel(60, 100), before[100 * 640 + 60]);
    close_window(&w);
    EXPECT_EQ(screen_pixels(), before);
    EXPECT_EQ(restore_screen, 1);
    EXPECT_EQ(w.save_area, nullptr);
    EXPECT_RECT(w.frame, -2, -2, -1, -1);
    EXPECT_RECT(w.box, -2, -2, -1, -1);
    EXPECT_EQ(w.port, nullptr);

    // Without a saved copy the frame's area is erased in colour 0.
    Window& plain = prepare(1, "Plain", 50, 50, 120, 80, kImageFlags, 120, 80);
    restore_screen = 0;
    ASSERT_EQ(open_window(&plain), 0);
    close_window(&plain);
    EXPECT_EQ(restore_screen, 1);
    for (int y = 50; y <= 50 + 80 + 11; ++y)
        for (int x = 50; x <= 50 + 121; ++x) ASSERT_EQ(screen_pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(screen_pixel(49, 49), before[49 * 640 + 49]);
}

TEST_F(Windows, FailedAllocationsCloseTheHalfOpenWindow) {
    Window& w = prepare(0, "Mem", 10, 20, 40, 30, kImageFlags, 40, 30);
    int needed;
    {
        FailingAllocator memory;
        ASSERT_EQ(open_window(&w), 0);
        needed = memory.allocations();
        close_window(&w);
        EXPECT_EQ(memory.live(), 0u);
    }
    EXPECT_EQ(needed, 4 + 30);  // node, port, bitmap record, row table, rows
    for (int fail_at = 0; fail_at < needed; ++fail_at) {
        SCOPED_TRACE(fail_at);
        // The node and the port are reported with a panel that waits for a
        // click; the bitmap is the caller's to report.
        if (fail_at < 2) script("wait 5\nclick 5 5");
        FailingAllocator memory(fail_at);
        EXPECT_EQ(open_window(&w), 1);
        EXPECT_FALSE(w.flags & WIN_OPEN);
        EXPECT_EQ(w.node, nullptr);
        EXPECT_EQ(w.port, nullptr);
        EXPECT_EQ(ActiveWindow, nullptr);
        EXPECT_EQ(memory.live(), 0u);
        EXPECT_TRUE(listed_front_to_back().empty());
    }
    EXPECT_EQ(result, 1);  // the bitmap's failure
}

TEST_F(Windows, ScrollingMovesTheViewportInsideTheBitmap) {
    Window& w = prepare(0, "Scroll", 10, 20, 50, 40, kImageFlags, 200, 100);
    ASSERT_EQ(open_window(&w), 0);
    // A bitmap whose pixel values tell their position.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) w.port->portBMap->rowTable[0][y][x] = static_cast<uint8_t>((x + y) % 16);
    struct Step {
        uint8_t scan;
        uint16_t shift;
        int left, top;  // viewport afterwards
    };
    const Step steps[] = {
        {77, 0, 2, 0},       // Right
        {77, 1, 52, 0},      // Shift+Right: a box width
        {80, 0, 52, 2},      // Down
        {81, 0, 52, 42},     // PgDn
        {81, 0, 52, 60},     // PgDn again: held at the bottom
        {79, 0, 150, 60},    // End: bottom-right corner
        {72, 2, 150, 0},     // Shift+Up: the top
        {75, 0, 148, 0},     // Left
        {73, 0, 148, 0},     // PgUp at the top
        {71, 0, 0, 0},       // Home: top-left corner
        {75, 0, 0, 0},       // Left at the edge
        {80, 1, 0, 60},      // Shift+Down
        {75, 2, 0, 60},      // Shift+Left at the edge
        {30, 0, 0, 60},      // another key does nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scan);
        evnt.eventScan = s.scan;
        evnt.eventState = s.shift;
        scrolling();
        EXPECT_RECT(w.viewport, s.left, s.top, s.left + 49, s.top + 39);
        EXPECT_EQ(screen_pixel(w.box.Xmin + 7, w.box.Ymin + 3), (s.left + 7 + s.top + 3) % 16);
    }
}

TEST_F(Windows, ScrollingNeedsAnActiveWindowWithALargerBitmap) {
    int refreshes = 0;
    static int* counter;
    counter = &refreshes;
    Window& w = prepare(0, "Fits", 10, 20, 50, 40, kImageFlags, 50, 40);
    w.refresh = [](Window*) { ++*counter; };
    ASSERT_EQ(open_window(&w), 0);
    evnt.eventScan = 79;
    evnt.eventState = 0;
    scrolling();
    EXPECT_RECT(w.viewport, 0, 0, 49, 39);
    EXPECT_EQ(refreshes, 0);

    Window& screen_only = prepare(1, "Screen", 100, 20, 50, 40, WIN_ACTIVATABLE);
    ASSERT_EQ(open_window(&screen_only), 0);
    ASSERT_EQ(ActiveWindow, &screen_only);
    scrolling();
    EXPECT_RECT(screen_only.viewport, 0, 0, 49, 39);
}

TEST_F(Windows, ViewportCopiesBetweenBitmapAndScreen) {
    Window& w = prepare(0, "Copy", 10, 20, 50, 40, kImageFlags, 80, 60);
    ASSERT_EQ(open_window(&w), 0);
    paint_test_pattern();
    screen_to_viewport(&w);
    EXPECT_EQ(w.port->portBMap->rowTable[0][5][7], screen_pixel(w.box.Xmin + 7, w.box.Ymin + 5));
    EXPECT_EQ(w.port->portBMap->rowTable[0][50][70], 0);  // outside the viewport
    SetPort(theport);  // open_window leaves the window's own port current
    EraseRect(&screenR);
    viewport_to_screen(&w);
    EXPECT_EQ(w.port->portBMap->rowTable[0][5][7], screen_pixel(w.box.Xmin + 7, w.box.Ymin + 5));
    EXPECT_EQ(screen_pixel(w.box.Xmax + 2, w.box.Ymin + 5), 0);  // clipped to the box
}

// Presses the left button at (x, y) through the script and leaves the
// press in evnt and Pt, as the main loop has it when it calls move_window.
void press_at(int x, int y, const std::string& then) {
    script("move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\n" + then);
    do {
        get_event_pt();
    } while (!(evnt.eventState & kButtonLeft));
}

class Dragging : public Windows {
protected:
    Window& image_window() {
        Window& w = prepare(0, "Drag", 100, 100, 200, 100, kImageFlags, 200, 100);
        EXPECT_EQ(open_window(&w), 0);
        // A mark in the bitmap, to see that the contents travel along.
        for (int y = 10; y < 20; ++y)
            for (int x = 10; x < 20; ++x) w.port->portBMap->rowTable[0][y][x] = 9;
        w.refresh(&w);
        return w;
    }
};

TEST_F(Dragging, ByTheTitleBarTheWindowKeepsItsBitmap) {
    Window& w = image_window();
    _metaPort* port = w.port;
    _bitmap* bitmap = port->portBMap;
    press_at(150, 103, "move 250 203\nrelease left");
    move_window(&w);
    EXPECT_RECT(w.frame, 200, 200, 401, 311);
    EXPECT_EQ(w.left, 200);
    EXPECT_EQ(w.top, 200);
    EXPECT_EQ(w.port, port);
    EXPECT_EQ(w.port->portBMap, bitmap);
    EXPECT_EQ(w.flags & kImageFlags, kImageFlags);
    EXPECT_EQ(ActiveWindow, &w);
    EXPECT_RECT(w.viewport, 0, 0, 199, 99);
    EXPECT_EQ(screen_pixel(w.box.Xmin + 15, w.box.Ymin + 15), 9);
    EXPECT_EQ(screen_pixel(100 + 1 + 15, 100 + 11 + 15), 0);  // the old place is erased
}

TEST_F(Dragging, TheFrameCannotLeaveAtTheTopOrLeft) {
    Window& w = image_window();
    press_at(150, 103, "move 0 0\nrelease left");
    move_window(&w);
    EXPECT_RECT(w.frame, 0, 0, 201, 111);
}

TEST_F(Dragging, PastTheRightEdgeTheBoxShrinksAndStaysSmall) {
    Window& w = image_window();
    // At least 100 pixels right of the grab point stay on the screen.
    press_at(150, 103, "move 639 103\nrelease left");
    move_window(&w);
    EXPECT_EQ(w.frame.Xmin, 100 + (539 - 150));
    EXPECT_EQ(w.frame.Xmax, 639);
    EXPECT_EQ(w.width, 638 - w.box.Xmin + 1);
    const int16_t narrowed = w.width;
    press_at(w.frame.Xmin + 50, 103, "move 100 103\nrelease left");
    move_window(&w);
    EXPECT_EQ(w.width, narrowed);
}

TEST_F(Dragging, OnlyTheDragBarOfAMovableWindowDrags) {
    Window& w = image_window();
    press_at(150, 150, "move 250 250\nrelease left");  // in the contents
    move_window(&w);
    EXPECT_RECT(w.frame, 100, 100, 301, 211);
    w.flags |= WIN_FIXED;
    press_at(150, 103, "move 250 250\nrelease left");
    move_window(&w);
    EXPECT_RECT(w.frame, 100, 100, 301, 211);
    while (evnt.eventState & kButtonLeft) get_event_pt();
}

TEST_F(Dragging, ANewBoxOffTheScreenIsRefused) {
    Window& w = image_window();
    _rect off = {700, 10, 800, 50};
    script("wait 5\nclick 5 5");  // "Invalid new Window Box"
    EXPECT_EQ(resize_window_box(&w, &off), 1);
    EXPECT_RECT(w.frame, 100, 100, 301, 211);
    EXPECT_TRUE(w.flags & WIN_OPEN);
}

}  // namespace
