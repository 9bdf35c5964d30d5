// The magnifier on the headless screen: placing the square with scripted
// mouse input, where the window opens, and the zoomed pixels themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/magnifier.h"
#include "support/failing_allocator.h"
#include "support/screen_session.h"

namespace {

using support::screen_pixel;
using support::script;

// Takes the magnifier from mouse input to zoomed pixels on a scripted screen. box_it turns a
// press, drag and release into the square lasso_box; magnify then opens the window clear of that
// square where it can and fills it with enlarged screen pixels, and close_window restores what was
// underneath. The placing tests go through box_it, while the window tests write lasso_box
// directly. Snapshots taken before the window opens serve as the reference for both the zoom and
// the untouched surroundings.
std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class Magnifier : public support::ScreenSession {
protected:
    Window& w = windowarray[kMagnifyWindow];

    // magnify writes the position it chose back into the shared window record, so each test has to
    // start from a known corner.
    void SetUp() override {
        ScreenSession::SetUp();
        w.left = 180;
        w.top = 40;
        w.refresh = refresh_magnify;
    }

    // Everything on the screen but the window's frame is as it was.
    void expect_screen_outside_frame(const std::vector<uint8_t>& before) {
        const int width = screenR.Xmax + 1;
        for (int y = 0; y <= screenR.Ymax; ++y)
            for (int x = 0; x < width; ++x) {
                // Once the window is closed nothing is skipped, and the whole screen has to match.
                if ((w.flags & WIN_OPEN) && x >= w.frame.Xmin && x <= w.frame.Xmax && y >= w.frame.Ymin &&
                    y <= w.frame.Ymax)
                    continue;
                ASSERT_EQ(screen_pixel(x, y), before[static_cast<size_t>(y) * width + x]) << at(x, y);
            }
    }

    // Every pixel of the box is the screen pixel it magnifies.
    void expect_zoom_of(const std::vector<uint8_t>& before, int factor) {
        const int width = screenR.Xmax + 1;
        for (int y = w.box.Ymin; y <= w.box.Ymax; ++y)
            for (int x = w.box.Xmin; x <= w.box.Xmax; ++x) {
                // Integer division sends a whole block to one source pixel: with factor 3, box
                // offsets 0 to 2 read the square's first column and 3 to 5 its second.
                const int sx = lasso_box.Xmin + (x - w.box.Xmin) / factor;
                const int sy = lasso_box.Ymin + (y - w.box.Ymin) / factor;
                ASSERT_EQ(screen_pixel(x, y), before[static_cast<size_t>(sy) * width + sx])
                    << "box pixel " << at(x, y) << " for screen " << at(sx, sy);
            }
    }
};

TEST_F(Magnifier, SquareFollowsTheDragAndLeavesNoOutline) {
    struct Case {
        int16_t size;
        // Distance from the centre to each edge, which makes the square 2 * half + 1 pixels wide:
        // size 20 gives 21, the odd size 7 rounds up to 4 and gives 9, and size 0 leaves a single
        // pixel.
        int half;
    } cases[] = {{20, 10}, {40, 20}, {7, 4}, {0, 0}};
    support::paint_test_pattern();
    const std::vector<uint8_t> before = support::screen_pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        // The move between press and release makes the square travel, so an outline left at an
        // earlier position would show up in the screen comparison.
        script("move 300 200\npress left\nmove 310 205\nmove 320 230\nrelease left\n");
        box_it(c.size);
        EXPECT_EQ(lasso_box.Xmin, 320 - c.half);
        EXPECT_EQ(lasso_box.Ymin, 230 - c.half);
        EXPECT_EQ(lasso_box.Xmax, 320 + c.half);
        EXPECT_EQ(lasso_box.Ymax, 230 + c.half);
        EXPECT_EQ(support::screen_pixels(), before) << "the outline is erased";
    }
}

TEST_F(Magnifier, SquareStaysWholeOnTheScreenAndThePointerIsFreedAfterwards) {
    struct Case {
        const char* name;
        int press_x, press_y, drop_x, drop_y;
        // The square is shifted back onto the screen, never cut. Dropped at 660, 250 it would span
        // columns 650 to 670; it ends at 619 to 639 instead, while its top stays at 250 - 10 =
        // 240.
        int16_t left, top;  // where the 21 x 21 square ends
    } cases[] = {
        {"dragged past the top-left corner", 100, 100, -40, -40, 0, 0},
        {"dragged past the bottom-right corner", 500, 400, 700, 520, 619, 459},
        {"dragged past the right edge", 500, 200, 660, 250, 619, 240},
        {"clicked at the corner", 3, 3, 3, 3, 0, 0},
        {"clicked at the bottom edge", 300, 478, 300, 478, 290, 459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A quick click queues its press and release before the square is placed.
        if (c.press_x == c.drop_x && c.press_y == c.drop_y)
            script("click " + at(c.press_x, c.press_y) + "\n");
        else
            script("move " + at(c.press_x, c.press_y) + "\npress left\nmove " + at(c.drop_x, c.drop_y) +
                   "\nrelease left\n");
        box_it(20);
        EXPECT_EQ(lasso_box.Xmin, c.left);
        EXPECT_EQ(lasso_box.Ymin, c.top);
        EXPECT_EQ(lasso_box.Xmax, c.left + 20);
        EXPECT_EQ(lasso_box.Ymax, c.top + 20);

        // This point is nearer the edges than the centre of a 21 x 21 square can come, so reaching
        // it shows that no limit on the pointer outlasts box_it.
        script("move 2 477\n");
        for (int poll = 0; poll < 3; ++poll) get_event_pt();  // the script takes a line per poll
        EXPECT_EQ(Pt.X, 2);
        EXPECT_EQ(Pt.Y, 477);
    }
}

// A 21-pixel square tripled is 63 wide, 65 with the frame, so a window at 180 covers columns 180
// to 244 and, with its top at 40, rows 40 to 114. If that meets the square, the window goes to
// column 0 when columns 0 to 64 are free, and otherwise to 3 past the square's right edge: 50
// gives 53. The cases one pixel either side of these limits pin the comparisons.
TEST_F(Magnifier, WindowKeepsOffTheSquare) {
    struct Case {
        const char* name;
        _rect square;
        int16_t stored_left;
        int16_t left;  // where the window opens, kept in the record
    } cases[] = {
        {"square away from the window", {400, 300, 420, 320}, 180, 180},
        {"square under the window, room on its left", {200, 60, 220, 80}, 180, 0},
        {"square under the window, no room on its left", {30, 60, 50, 80}, 20, 53},
        // A frame at x = 0 reaches x = 64: it would cover the square's first column.
        {"frame would touch the square", {64, 60, 84, 80}, 60, 87},
        {"frame clears the square", {65, 60, 85, 80}, 60, 0},
        {"square over the window's top edge", {240, 25, 260, 45}, 180, 0},
        {"square under the bottom frame row only", {240, 114, 260, 134}, 180, 0},
        {"square just below the frame", {240, 115, 260, 135}, 180, 180},
        {"square under the right frame column only", {244, 60, 264, 80}, 180, 0},
        {"square just right of the frame", {245, 60, 265, 80}, 180, 180},
        {"41 x 41 square under the window, no room on its left", {100, 50, 140, 90}, 80, 143},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lasso_box = c.square;
        // The case before may have moved the window, and magnify starts from the stored position.
        w.left = c.stored_left;
        ASSERT_EQ(magnify(3, &w), 0);
        // Both edges belong to the square, hence the 1 added before scaling.
        const int zoomed = 3 * (c.square.Xmax - c.square.Xmin + 1);
        EXPECT_EQ(w.left, c.left);
        EXPECT_EQ(w.top, 40);
        EXPECT_EQ(w.box.Xmin, c.left + 1);
        // Eleven rows lie between the window's top at 40 and the box, against a single frame
        // column on the left.
        EXPECT_EQ(w.box.Ymin, 51);
        EXPECT_EQ(w.width, zoomed);
        EXPECT_EQ(w.height, zoomed);
        EXPECT_EQ(w.bitmap_width, zoomed);
        EXPECT_EQ(w.bitmap_height, zoomed);
        EXPECT_EQ(w.box.Xmax - w.box.Xmin + 1, zoomed);
        EXPECT_EQ(w.viewport.Xmin, w.box.Xmin);
        EXPECT_EQ(w.viewport.Ymax, w.box.Ymax);
        // The whole frame, not just the zoomed box, must share no pixel with the square.
        EXPECT_FALSE(InceptRect(&w.frame, &lasso_box, nullptr));
        close_window(&w);
    }
}

// The window needs 3 * 161 + 2 = 485 columns. At the left edge it reaches column 484 and overlaps
// the square, which starts at 479, and on the right nothing is left, so here opening at all takes
// precedence over keeping clear.
TEST_F(Magnifier, SquareAtTheRightEdgeWithNoRoomBesideItStillOpensTheWindow) {
    // Stitches of 32 pixels: a 161-pixel square dropped at the right edge.
    lasso_box = {479, 200, 639, 360};
    w.left = 180;
    ASSERT_EQ(magnify(3, &w), 0) << "no room on the right: the window goes to the left edge";
    EXPECT_EQ(w.left, 0);
    close_window(&w);
    lasso_box = {400, 300, 420, 320};
    ASSERT_EQ(magnify(3, &w), 0) << "a later square opens as usual";
    // The left edge stays at 0, not 180, because the first call stored its move and this square is
    // well clear of columns 0 to 64.
    EXPECT_EQ(w.left, 0);
    close_window(&w);
}

TEST_F(Magnifier, EachScreenPixelBecomesABlockOfTheFactor) {
    struct Case {
        int16_t factor;
        // Block edge really drawn: factors below 1 count as 1, so 0 and -4 both show the square at
        // its own size.
        int block;
    } cases[] = {{3, 3}, {2, 2}, {1, 1}, {0, 1}, {-4, 1}};
    support::paint_test_pattern();
    const std::vector<uint8_t> before = support::screen_pixels();
    for (const Case& c : cases) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        lasso_box = {401, 301, 421, 321};
        ASSERT_EQ(magnify(c.factor, &w), 0);
        EXPECT_EQ(w.width, 21 * c.block);
        EXPECT_EQ(w.height, 21 * c.block);
        expect_zoom_of(before, c.block);
        // Must run while the window is open, since the frame is left out of the comparison just
        // then.
        expect_screen_outside_frame(before);
        close_window(&w);
        EXPECT_EQ(support::screen_pixels(), before) << "closing puts the screen back";
    }
}

TEST_F(Magnifier, WindowCutAtTheScreenEdgeStillZoomsByTheFactor) {
    support::paint_test_pattern();
    const std::vector<uint8_t> before = support::screen_pixels();
    lasso_box = {100, 100, 120, 120};
    // The square is far from this corner, so the window is not moved aside and has to be cut by
    // the screen instead.
    w.left = 600;
    w.top = 420;
    ASSERT_EQ(magnify(3, &w), 0);
    EXPECT_EQ(w.box.Xmax, screenR.Xmax - 1);
    EXPECT_EQ(w.box.Ymax, screenR.Ymax - 1);
    // The bitmap keeps its full 63 columns though the box, from 601 to 638, shows 38 of them.
    // Cutting hides the rest of the square instead of squeezing it: the last visible column comes
    // from screen column 100 + 37 / 3 = 112.
    EXPECT_EQ(w.bitmap_width, 63);
    expect_zoom_of(before, 3);
    // The zoom stops at the box: the frame on the screen's last column and row stays.
    for (int y = w.box.Ymin; y <= w.box.Ymax; ++y) ASSERT_EQ(screen_pixel(w.frame.Xmax, y), 15) << y;
    for (int x = w.box.Xmin; x <= w.box.Xmax; ++x) ASSERT_EQ(screen_pixel(x, w.frame.Ymax), 15) << x;
}

TEST_F(Magnifier, RefreshShowsTheScreenAsItIsNow) {
    support::paint_test_pattern();
    lasso_box = {300, 300, 320, 320};
    ASSERT_EQ(magnify(3, &w), 0);
    // Two pixels inside the square, 5 and 6 columns and 4 rows from its corner. Tripled, they fill
    // box columns 15 to 20 and rows 12 to 14, the two corners checked at the end.
    _rect stitch = {305, 304, 306, 304};
    SetPort(theport);
    PenColor(13);
    PaintRect(&stitch);
    // Taken after painting but before the refresh: the square already has its new pixels, and the
    // window still shows the old zoom.
    const std::vector<uint8_t> changed = support::screen_pixels();
    w.refresh(&w);
    expect_zoom_of(changed, 3);
    EXPECT_EQ(screen_pixel(w.box.Xmin + 15, w.box.Ymin + 12), 13);
    EXPECT_EQ(screen_pixel(w.box.Xmin + 20, w.box.Ymin + 14), 13);
}

TEST_F(Magnifier, FailedOpenZoomsNothing) {
    support::paint_test_pattern();
    const std::vector<uint8_t> before = support::screen_pixels();
    lasso_box = {400, 300, 420, 320};
    // The shortage of memory is reported on a panel that a click dismisses.
    script("wait 5\nclick 5 5\n");
    {
        // Lives just inside these braces, so the shortage covers the magnify call and is over
        // before the checks.
        FailingAllocator no_save_area(0);
        EXPECT_NE(magnify(3, &w), 0);
    }
    EXPECT_FALSE(w.flags & WIN_OPEN);
    // The whole screen is compared, so the message panel must have cleaned up after itself as
    // well.
    EXPECT_EQ(support::screen_pixels(), before);
}

}  // namespace
