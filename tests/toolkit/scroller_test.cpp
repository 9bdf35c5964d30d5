// Scroller lists: page size, paging, the thumb, dragging, choosing a line,
// marked lines, short and empty lists.
#include <cstdio>
#include <string>

#include "dialog_session.h"
#include "support/failing_allocator.h"
#include "toolkit/message.h"
#include "toolkit/scroller.h"
#include "toolkit/window.h"

namespace {

// Drives a list scroller with scripted mouse input and checks the first line shown, the thumb's
// place and the texts and marks of the line gadgets. A test builds lines_, opens a scroller on it,
// queues a script, fetches the press with take_event and only then calls do_scroller, which
// returns the chosen line's gadget or null. The window's bitmap_width serves as the index of the
// first line shown. Tests that remove the scroller themselves must clear scroller_, or TearDown
// would remove it again.
class ScrollerTest : public DialogTest {
protected:
    void TearDown() override
    {
        // The scroller goes first because it was opened on lines_, and the base class closes the
        // session last.
        if (scroller_)
            remove_scroller(scroller_);
        freeTextlist(lines_);
        DialogTest::TearDown();
    }

    // Lines "LINE00", "LINE01", ...; every line in marked has TEXT_MARKED.
    void make_lines(int count, std::initializer_list<int> marked = {})
    {
        // While tail is null the new line becomes the head in lines_; after that it is hung on the
        // previous line.
        Text* tail = nullptr;
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "LINE%02d", i);
            Text* line = makeText(name, 6, 7, 0);
            for (int m : marked)
                if (m == i)
                    line->flags |= TEXT_MARKED;
            (tail ? tail->next : lines_) = line;
            tail = line;
        }
    }
    // A scroller of ten lines at (100, 50).
    Window* open(int height = 6 + (cY + 2) * 10 + 1)
    {
        // Edges are inclusive, hence the - 1. With a cY of 16 the default height is 6 + 18 * 10 +
        // 1 = 187, giving rows 50 to 236.
        _rect r;
        SetRect(&r, 100, 50, 260, 50 + height - 1);
        scroller_ = display_scroller(&r, lines_, 0);
        return scroller_;
    }
    Gadget& bar() { return scroller_->gadgets[kScrollerBar]; }
    Gadget& thumb() { return scroller_->gadgets[kScrollerThumb]; }
    // Here i counts from the top of the page, not of the list: with top() at 15, line(0) shows
    // LINE15.
    Gadget& line(int i) { return scroller_->gadgets[kScrollerFirstLine + i]; }
    int top() const { return scroller_->bitmap_width; }

    // A click on the bar above or below the thumb.
    void page(bool down)
    {
        const int x = (bar().rect.Xmin + bar().rect.Xmax) / 2;
        script(click(x, down ? bar().rect.Ymax - 1 : bar().rect.Ymin + 1));
        take_event();
        EXPECT_EQ(do_scroller(scroller_), nullptr);
    }
    // The thumb's top for a first line, as the scroll bar places it.
    int thumb_top_for(int first, int total)
    {
        return bar().rect.Ymin + (bar().rect.Ymax - bar().rect.Ymin) * first / total + 1;
    }

    Text* lines_ = nullptr;
    Window* scroller_ = nullptr;
};

TEST_F(ScrollerTest, HeightGivesTheLinesPerPage)
{
    make_lines(3);
    ASSERT_NE(open(), nullptr);
    // The thumb's max_chars holds the number of lines per page.
    EXPECT_EQ(thumb().max_chars, 10);
    EXPECT_EQ(line(9).next, nullptr);
    EXPECT_EQ(line(9).key, '9');
    remove_scroller(scroller_);
    scroller_ = nullptr;
    // One line would need 6 + (cY + 2) + 1, so this height is two pixels short and no window is
    // made.
    EXPECT_EQ(open(6 + cY + 1), nullptr) << "too low for one line";
}

TEST_F(ScrollerTest, PagingTheThumbAndTheLinesShown)
{
    make_lines(25, {2});
    ASSERT_NE(open(), nullptr);
    const int bar_height = bar().rect.Ymax - bar().rect.Ymin + 1;
    EXPECT_EQ(thumb().rect.Ymax - thumb().rect.Ymin + 1, bar_height * 10 / 25 - 1)
        << "about 10/25 of the bar";
    EXPECT_STREQ(line(0).text, "LINE00");
    EXPECT_TRUE(line(2).flags & GAD_MARKED);
    EXPECT_FALSE(line(3).flags & GAD_MARKED);
    const int thumb_x = (thumb().rect.Xmin + thumb().rect.Xmax) / 2;
    // Taken as the reference colour of the thumb's picture before it moves.
    const int32_t filled = pixel(thumb_x, thumb().rect.Ymin + 3);

    // With 25 lines and 10 to a page the last possible first line is 15. The second click would
    // reach 20 and is held at 15, and the third changes nothing.
    const int expected_tops[] = {10, 15, 15};
    for (int expected : expected_tops) {
        page(true);
        EXPECT_EQ(top(), expected);
    }
    EXPECT_STREQ(line(0).text, "LINE15");
    EXPECT_STREQ(line(9).text, "LINE24");
    EXPECT_FALSE(line(2).flags & GAD_MARKED) << "LINE17 took the marked line's place";
    EXPECT_LT(thumb().rect.Ymax, bar().rect.Ymax);
    EXPECT_EQ(pixel(thumb_x, thumb().rect.Ymin + 3), filled) << "the thumb's picture moved along";
    EXPECT_NE(pixel(thumb_x, bar().rect.Ymin + 4), filled) << "and left the top of the bar";

    // Paging up goes a full page from 15 to 5; the next step would give -5 and stops at 0.
    page(false);
    EXPECT_EQ(top(), 5);
    EXPECT_EQ(thumb().rect.Ymin, thumb_top_for(5, 25));
    page(false);
    EXPECT_EQ(top(), 0);
    EXPECT_TRUE(line(2).flags & GAD_MARKED);
}

TEST_F(ScrollerTest, DraggingTheThumbToTheBottomShowsTheLastPage)
{
    make_lines(25);
    ASSERT_NE(open(), nullptr);
    const int x = (thumb().rect.Xmin + thumb().rect.Xmax) / 2;
    // The pointer ends 60 pixels below the bar, yet the thumb must stop one pixel above the bar's
    // bottom edge, with 25 - 10 = 15 as the first line.
    script(move(x, thumb().rect.Ymin + 2) + "press\n" + move(x, bar().rect.Ymax + 60) +
           "release\n");
    take_event();
    EXPECT_EQ(do_scroller(scroller_), nullptr);
    EXPECT_EQ(top(), 15);
    EXPECT_EQ(thumb().rect.Ymax, bar().rect.Ymax - 1);
    EXPECT_STREQ(line(0).text, "LINE15");

    // And back up part of the way.
    script(move(x, thumb().rect.Ymin + 2) + "press\n" + move(x, thumb().rect.Ymin + 2 - 40) +
           "release\n");
    take_event();
    do_scroller(scroller_);
    // The exact line depends on the bar's height and on rounding, so only the range is fixed, and
    // the text shown must agree with top().
    EXPECT_GT(top(), 0);
    EXPECT_LT(top(), 15);
    EXPECT_STREQ(line(0).text, (std::string("LINE") + char('0' + top() / 10) +
                                char('0' + top() % 10)).c_str());
}

TEST_F(ScrollerTest, ChoosingALineReturnsItsGadget)
{
    make_lines(25, {13});
    ASSERT_NE(open(), nullptr);
    page(true);
    script(click_on(line(3)));
    Gadget* chosen = wait_for_scroller(scroller_);
    ASSERT_EQ(chosen, &line(3));
    EXPECT_STREQ(chosen->text, "LINE13");
    EXPECT_TRUE(chosen->flags & GAD_MARKED);
}

TEST_F(ScrollerTest, ShortListFillsTheBarAndDoesNotPage)
{
    make_lines(3);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(thumb().rect.Ymin, bar().rect.Ymin + 1);
    EXPECT_EQ(thumb().rect.Ymax, bar().rect.Ymax);
    page(true);
    EXPECT_EQ(top(), 0);
    EXPECT_STREQ(line(2).text, "LINE02");
    for (int i = 3; i < 10; ++i)
        EXPECT_STREQ(line(i).text, " ");
    // A blank line below the end chooses nothing; the last line still counts.
    script(click_on(line(3)));
    take_event();
    EXPECT_EQ(do_scroller(scroller_), nullptr);
    script(click_on(line(2)));
    take_event();
    EXPECT_EQ(do_scroller(scroller_), &line(2));
}

TEST_F(ScrollerTest, EmptyListShowsBlankLinesAndAThumbThatStays)
{
    // No lines were made, so the scroller is opened on a null list.
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(line(i).text, " ");
    script(click_on(line(0)));
    take_event();
    EXPECT_EQ(do_scroller(scroller_), nullptr) << "no line to choose";
    // A copy, because the gadget's own rectangle is what a drag would change.
    const _rect before = thumb().rect;
    const int x = (before.Xmin + before.Xmax) / 2;
    script(move(x, before.Ymin + 5) + "press\n" + move(x, before.Ymin + 40) + "release\n");
    take_event();
    do_scroller(scroller_);
    page(true);
    EXPECT_EQ(thumb().rect.Ymin, before.Ymin);
    EXPECT_EQ(top(), 0);
    // Nothing is scripted: waiting for a choice would never end.
    EXPECT_EQ(wait_for_scroller(scroller_), nullptr);
}

TEST_F(ScrollerTest, RemovingReleasesEverything)
{
    make_lines(12);
    // Created after the list so that the lines are not counted: what is live after opening belongs
    // to the scroller alone, and must drop to 0 on removal.
    FailingAllocator counting;
    ASSERT_NE(open(), nullptr);
    EXPECT_GT(counting.live(), 0u);
    remove_scroller(scroller_);
    scroller_ = nullptr;
    EXPECT_EQ(counting.live(), 0u);
}

}  // namespace
