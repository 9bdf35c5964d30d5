// The XY requester: layout, its keys, its fields, and what it allocates.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "support/failing_allocator.h"
#include "support/screen_text.h"
#include "toolkit/window.h"
#include "toolkit/xy_requester.h"

namespace {

using XyTest = DialogTest;

// Short texts leave both columns at their 85-pixel minimum, and the frame adds one pixel on either
// side of the box. Centring is checked by comparing opposite margins, with 2 pixels of slack for
// rounding.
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
    // Each side gives one row to its frame, so a button must start at least three rows below the
    // gadget above it: with a field ending on row 100, OK may start at 103 (102 > 101) but not at
    // 102.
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

// The lines of a text as the screen shows them, read from the column at x:
// the baseline of the first, found by looking down the window, then the rest.
std::vector<std::string> lines_on_screen(const Window* w, int x, const std::vector<std::string>& lines, int* first)
{
    const support::Ink ink = support::screen_ink(15);
    *first = -1;
    // Tries each row as a baseline until the first expected line can be read there. If none
    // matches, *first stays -1 and the result is empty, so the caller's comparison fails. The list
    // needs at least one line, because lines[0] is read unconditionally.
    for (int y = w->box.Ymin; y <= w->box.Ymax && *first < 0; ++y)
        if (support::read_text(ink, x, y, static_cast<int>(lines[0].size())) == lines[0])
            *first = y;
    std::vector<std::string> shown;
    for (size_t i = 0; *first >= 0 && i < lines.size(); ++i)
        shown.push_back(support::read_text(ink, x, *first + static_cast<int>(i) * cY,
                                           static_cast<int>(lines[i].size())));
    return shown;
}

// Rectangles include their last row and column, hence the <= comparisons. Grown by 2 across, a
// gadget ending at column 50 and one starting at 54 share column 52 and meet; a start at 55 keeps
// them apart.
bool frames_meet(const Gadget& a, const Gadget& b)
{
    _rect fa = a.rect, fb = b.rect;
    InsetRect(&fa, -2, -1);  // the bevel around each gadget
    InsetRect(&fb, -2, -1);
    return fa.Xmin <= fb.Xmax && fb.Xmin <= fa.Xmax && fa.Ymin <= fb.Ymax && fb.Ymin <= fa.Ymax;
}

// Eight pairings: a first text of one to four lines beside a second of one or four, so that either
// column can be the taller.
TEST_F(XyTest, TextsOfSeveralLinesStandBetweenHeadingAndFieldsAndNothingOverlaps)
{
    const std::vector<std::vector<std::string>> texts = {
        {"Across"}, {"Stitches", "across"}, {"How many", "stitches", "across"}, {"Four", "lines", "of", "text"}};
    for (const auto& first : texts)
        for (const auto& second : {texts[0], texts[3]}) {
            auto joined = [](const std::vector<std::string>& lines) {
                std::string text;
                for (const std::string& line : lines)
                    text += (text.empty() ? "" : "\n") + line;
                return text;
            };
            SCOPED_TRACE(joined(first) + " | " + joined(second));
            Window* w = dual_xy_requester("Grid", joined(first).c_str(), joined(second).c_str());
            ASSERT_NE(w, nullptr);
            const Gadget* g = w->gadgets;
            const _rect& box = w->box;
            const int heading_baseline = w->frame.Ymin + cY + 1;
            // The column follows its first line but never drops below 85: at a cX of 8, "Across"
            // needs 6 * 8 + 5 = 53 pixels, so 85 stands.
            const int w2 = std::max(85, static_cast<int>(second[0].size()) * cX + 5);
            const struct {
                const std::vector<std::string>& lines;
                int x;
                const Gadget& field;
            } columns[] = {{first, box.Xmin + 1, g[XY_FIRST_X]},
                           {second, std::min(box.Xmax - w2, box.Xmax - 85), g[XY_SECOND_X]}};
            for (const auto& column : columns) {
                int baseline = -1;
                EXPECT_EQ(lines_on_screen(w, column.x, column.lines, &baseline), column.lines);
                // A character cell of cY rows ending on the baseline has its top at baseline - cY
                // + 1, and that top row must already clear the heading.
                EXPECT_GT(baseline - cY + 1, heading_baseline) << "below the heading";
                const int last = baseline + static_cast<int>(column.lines.size() - 1) * cY;
                EXPECT_LT(last, column.field.rect.Ymin - 1) << "above the pair's fields";
            }
            for (int i = 0; i < 7; ++i) {
                EXPECT_GE(g[i].rect.Ymin - 1, box.Ymin) << i;
                EXPECT_LE(g[i].rect.Ymax + 1, box.Ymax) << i;
                for (int j = i + 1; j < 7; ++j)
                    EXPECT_FALSE(frames_meet(g[i], g[j])) << "gadgets " << i << " and " << j;
            }
            remove_dual_xy(w);
        }
}

// At 8 pixels a character the 58 characters of the heading take 464, against 85 + 85 + 8 = 178 for
// the columns, so the heading sets the width. The last 2 in the sum are the frame's sides.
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
    // Keys are queued before the call because wait_for_gadget takes its input from the script
    // while it runs.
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
    // The typing replaces the old 12: 9, 8, 7 and 6 fill the four places, then 5 overwrites the 6.
    // Enter ends the field's input here, so gadget_selected names the field and not OK.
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
    // The square spans columns 12 to 32 right of the Y field and rows 11 to 26 below the X field;
    // arrowbox leaves out 2 columns and 1 row at each edge. For a Y field ending at column 200
    // that gives 214 to 230.
    EXPECT_EQ(inner->Xmin, g[XY_FIRST_Y].rect.Xmax + 12 + 2);
    EXPECT_EQ(inner->Ymin, g[XY_FIRST_X].rect.Ymax + 11 + 1);
    EXPECT_EQ(inner->Xmax, g[XY_FIRST_Y].rect.Xmax + 32 - 2);
    EXPECT_EQ(inner->Ymax, g[XY_FIRST_X].rect.Ymax + 26 - 1);
    const int32_t pen = theport->pnColor;
    EXPECT_EQ(pixel(inner->Xmin + 2, inner->Ymin + 2), pen) << "the square is painted";
    // Going back 2 columns reaches the square's left edge, and 4 more the gap before it, where the
    // arrow stands.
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
    // A null window is accepted, so the result of a failed request can be passed on unchecked.
    remove_dual_xy(nullptr);
}

}  // namespace
