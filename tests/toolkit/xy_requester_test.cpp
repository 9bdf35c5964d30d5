// The XY requester: layout, its keys, its fields, and what it allocates.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dialog_session.h"
#include "support/failing_allocator.h"
#include "toolkit/window.h"
#include "toolkit/xy_requester.h"

namespace {

using XyTest = DialogTest;

TEST_F(XyTest, ShortTextsGiveColumnsOf85PixelsCentredOnTheScreen)
{
    Window* w = dual_xy_requester("Grid", "Stitches", "Size");
    ASSERT_NE(w, nullptr);
    const int width = 85 + 85 + cX;
    EXPECT_EQ(w->frame.Xmax - w->frame.Xmin + 1, width + 2);
    EXPECT_LE(std::abs(w->frame.Xmin - (screenR.Xmax - w->frame.Xmax)), 2) << "centred across";
    EXPECT_LE(std::abs(w->frame.Ymin - (screenR.Ymax - w->frame.Ymax)), 2) << "centred down";
    EXPECT_EQ(w->height, 2 * cY + 10 * cY);

    const Gadget* g = w->gadgets;
    const _rect& box = w->box;
    EXPECT_EQ(g[XY_FIRST_X].text_x, box.Xmin + 1 + 6 * cX);
    EXPECT_EQ(g[XY_SECOND_X].text_x, box.Xmax - 85 + 6 * cX);
    EXPECT_EQ(g[XY_FIRST_X].text_y, box.Ymax - 10 * cY + 3 * cY);
    // Everything inside the window, and the buttons clear of the fields.
    for (int i = 0; i < 7; ++i) {
        EXPECT_GE(g[i].rect.Ymin, box.Ymin) << i;
        EXPECT_LE(g[i].rect.Ymax, box.Ymax) << i;
    }
    EXPECT_GT(g[XY_OK].rect.Ymin - 1, g[XY_FIRST_Y].rect.Ymax + 1);
    EXPECT_GT(g[XY_NO_GRID].rect.Ymin - 1, g[XY_CANCEL].rect.Ymax + 1);
    EXPECT_EQ(g[XY_FIRST_Y].text_x, g[XY_FIRST_X].text_x - 4 * cX);
    EXPECT_EQ(g[XY_FIRST_Y].text_y, g[XY_FIRST_X].text_y + 3 * cY);
    EXPECT_STREQ(g[XY_FIRST_X].label, "X");
    EXPECT_STREQ(g[XY_FIRST_Y].label, "Y");
    EXPECT_STREQ(g[XY_OK].text, " OK ");
    EXPECT_STREQ(g[XY_NO_GRID].text, "No Grid");
    EXPECT_EQ(g[XY_NO_GRID].next, nullptr);
    remove_dual_xy(w);
}

TEST_F(XyTest, LongHeadingWidensTheWindow)
{
    const char* heading = "A heading that is much wider than the two columns below it";
    Window* w = dual_xy_requester(heading, "Across", "Down");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->frame.Xmax - w->frame.Xmin + 1, StringWidth(heading) + cX + 2 + 2);
    EXPECT_LE(std::abs(w->frame.Xmin - (screenR.Xmax - w->frame.Xmax)), 2);
    remove_dual_xy(w);
}

TEST_F(XyTest, KeysChooseTheButtonsAndFieldsTakeFourDigits)
{
    Window* w = dual_xy_requester("Grid", "Stitches across and down", "Stitch size in pixels");
    ASSERT_NE(w, nullptr);
    script("key enter\n");
    wait_for_gadget(w->gadgets);
    EXPECT_EQ(gadget_selected, XY_OK);
    script("key c\n");
    wait_for_gadget(w->gadgets);
    EXPECT_EQ(gadget_selected, XY_CANCEL);
    script("key n\n");
    wait_for_gadget(w->gadgets);
    EXPECT_EQ(gadget_selected, XY_NO_GRID);

    Gadget& field = w->gadgets[XY_SECOND_Y];
    std::strcpy(field.text, "12");
    set_gadget(&field, -1, -1);
    script(click_on(field) + "wait 5\ntype 98765\nkey enter\n");
    wait_for_gadget(w->gadgets);
    EXPECT_EQ(gadget_selected, XY_SECOND_Y);
    EXPECT_STREQ(field.text, "9875") << "four characters, the last one overwritten";
    remove_dual_xy(w);
}

TEST_F(XyTest, ArrowFigureSitsRightOfThePair)
{
    Window* w = dual_xy_requester("Grid", "A", "B");
    ASSERT_NE(w, nullptr);
    Gadget* g = w->gadgets;
    const _rect* inner = arrowbox(&g[XY_FIRST_X]);
    EXPECT_EQ(inner->Xmin, g[XY_FIRST_Y].rect.Xmax + 12 + 2);
    EXPECT_EQ(inner->Ymin, g[XY_FIRST_X].rect.Ymax + 11 + 1);
    EXPECT_EQ(inner->Xmax, g[XY_FIRST_Y].rect.Xmax + 32 - 2);
    EXPECT_EQ(inner->Ymax, g[XY_FIRST_X].rect.Ymax + 26 - 1);
    const int32_t pen = theport->pnColor;
    EXPECT_EQ(pixel(inner->Xmin + 2, inner->Ymin + 2), pen) << "the square is painted";
    EXPECT_EQ(pixel(inner->Xmin - 2 - 4, inner->Ymin + 5), pen) << "the vertical arrow";
    remove_dual_xy(w);
}

TEST_F(XyTest, EverythingAllocatedIsReleased)
{
    {
        FailingAllocator counting;
        Window* w = dual_xy_requester("Grid", "Stitches", "Size");
        ASSERT_NE(w, nullptr);
        EXPECT_GT(counting.live(), 0u);
        remove_dual_xy(w);
        EXPECT_EQ(counting.live(), 0u);
    }
    // Without memory for the window or for the gadgets: reported, nothing kept.
    for (int fail_at : {0, 1}) {
        script("wait 5\n" + click(5, 5));
        FailingAllocator failing(fail_at);
        EXPECT_EQ(dual_xy_requester("Grid", "Stitches", "Size"), nullptr);
        EXPECT_EQ(failing.live(), 0u) << "failing allocation " << fail_at;
    }
    remove_dual_xy(nullptr);
}

}  // namespace
