#include "gridding/gridding_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "gridding/gauge_dialog.h"
#include "model/shared_state.h"
#include "support/shown_messages.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "toolkit/gadget.h"
#include "toolkit/xy_requester.h"

namespace {

using support::script;

// Compares the stitch counts, stitch sizes and image size; the last three fields, 0 in the records
// here, are left out.
bool operator==(const Dimensions& a, const Dimensions& b) {
    return a.stitches_x == b.stitches_x && a.stitches_y == b.stitches_y && a.stitch_size_x == b.stitch_size_x &&
           a.stitch_size_y == b.stitch_size_y && a.width == b.width && a.height == b.height;
}

// Printed when a comparison fails. It leaves out width and height, so look there when these four
// figures match the expected ones.
std::string text(const Dimensions& d) {
    return std::to_string(d.stitches_x) + " x " + std::to_string(d.stitches_y) + " stitches of " +
           std::to_string(d.stitch_size_x) + " x " + std::to_string(d.stitch_size_y);
}

// Where the dialog's gadgets and texts stand: the requester lays out the
// same texts the same way every time.
struct Layout {
    _rect box{};
    _point gadget[7]{};
    _point text_at[4]{};
    Layout() {
        Window* w = dual_xy_requester("Gridding", "Stitches", "Stitch Size");
        if (!w) return;
        box = w->box;
        for (int i = 0; i < 7; ++i) {
            const Gadget& g = w->gadgets[i];
            gadget[i] = {static_cast<int16_t>((g.rect.Xmin + g.rect.Xmax) / 2),
                         static_cast<int16_t>((g.rect.Ymin + g.rect.Ymax) / 2)};
            if (i < 4) text_at[i] = {g.text_x, g.text_y};
        }
        remove_dual_xy(w);
    }
    // Where a line of text centred under the dialog's frame starts.
    int centred(const std::string& text) const {
        return (box.Xmin - 1 + box.Xmax + 1 + 1) / 2 - static_cast<int>(text.size()) * cX / 2;
    }
    // Script lines that edit field i: choose it, then type once its editor runs.
    std::string type_into(int i, const std::string& typed) const {
        return "click " + std::to_string(gadget[i].X) + " " + std::to_string(gadget[i].Y) + "\nwait 5\ntype " + typed +
               "\nkey enter\n";
    }
};

using GriddingDialog = support::ScreenSession;

TEST_F(GriddingDialog, EditingOneFieldOfAPairSetsTheOtherFromTheImageSize) {
    const Layout layout;
    struct Case {
        const char* name;
        std::string steps;  // the user's input; Enter then chooses OK
        Dimensions expected;
        int16_t width = 640;
    };
    // The other field of the pair becomes the image size divided by the typed value, rounded down:
    // 640 / 3 gives 213 stitches, 480 / 7 gives 68. Text that is no number leaves 1 stitch, so the
    // size becomes 640 / 1. In the last case 20000 / 2 is 10000, one digit too many.
    const Case cases[] = {
        {"64 stitches across", layout.type_into(XY_FIRST_X, "64"), {64, 1, 10, 1, 640, 480, 0, 0, 0}},
        {"stitch size 3 across", layout.type_into(XY_SECOND_X, "3"), {213, 1, 3, 1, 640, 480, 0, 0, 0}},
        {"48 stitches down", layout.type_into(XY_FIRST_Y, "48"), {1, 48, 1, 10, 640, 480, 0, 0, 0}},
        {"stitch size 7 down", layout.type_into(XY_SECOND_Y, "7"), {1, 68, 1, 7, 640, 480, 0, 0, 0}},
        {"not a number", layout.type_into(XY_FIRST_X, "abc"), {1, 1, 640, 1, 640, 480, 0, 0, 0}},
        // Typed keys: of two fields with one key the later, the stitch size.
        {"key x", "key x\nwait 5\ntype 5\nkey enter\n", {128, 1, 5, 1, 640, 480, 0, 0, 0}},
        {"key y", "key y\nwait 5\ntype 4\nkey enter\n", {1, 120, 1, 4, 640, 480, 0, 0, 0}},
        // A field holds four digits: 10000 shows as the nearest it can.
        {"a stitch size too long for its field", layout.type_into(XY_FIRST_X, "2"), {2, 1, 9999, 1, 20000, 480, 0, 0, 0},
         20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with 1 in all four values, so the direction that is not edited must
        // still show 1 afterwards.
        Dimensions d = {1, 1, 1, 1, c.width, 480, 0, 0, 0};
        script(c.steps + "key enter\n");
        EXPECT_EQ(set_stitch_size(&d), 0);
        EXPECT_TRUE(d == c.expected) << text(d);
        EXPECT_EQ(restore_screen, 1) << "the main loop redraws the screen";
    }
}

TEST_F(GriddingDialog, NoGridGivesAStitchPerPixelAndCancelKeepsTheRecord) {
    const Layout layout;
    Dimensions d = {10, 10, 20, 15, 200, 150, 0, 0, 0};
    // No Grid fills in the fields but leaves the dialog open, so Enter is still needed to store
    // them.
    script("key n\nkey enter\n");
    EXPECT_EQ(set_stitch_size(&d), 0);
    EXPECT_TRUE(d == (Dimensions{200, 150, 1, 1, 200, 150, 0, 0, 0})) << text(d);

    const Dimensions before = d;
    // The edit and No Grid change only what the dialog holds; Cancel returns 1 without writing to
    // the record.
    script(layout.type_into(XY_FIRST_X, "8") + "key n\nkey c\n");
    EXPECT_EQ(set_stitch_size(&d), 1);
    EXPECT_TRUE(d == before) << text(d);
}

TEST_F(GriddingDialog, AnInvalidValueOnOkIsReportedNotStoredAndTheDialogStaysOpen) {
    const Layout layout;
    struct Case {
        const char* name;
        Dimensions start;
        std::string steps;  // ending with OK; CANCEL follows
        std::string message;
        Dimensions expected;
    };
    // In the second case typing 64 also turns the dialog's stitch size into 640 / 64 = 10. OK
    // stores the 64, stops at the 0 stitches down, and so the record keeps its stitch size of 3.
    const Case cases[] = {
        {"stitches across 0", {0, 5, 3, 3, 640, 480, 0, 0, 0}, "key enter\n",
         "The stitches X dimension is invalid\n", {0, 5, 3, 3, 640, 480, 0, 0, 0}},
        // The values before the failing one are stored, those after it not.
        {"stitches down 0", {4, 0, 3, 3, 640, 480, 0, 0, 0}, layout.type_into(XY_FIRST_X, "64") + "key enter\n",
         "The stitches Y dimension is invalid\n", {64, 0, 3, 3, 640, 480, 0, 0, 0}},
        {"stitch size down 0", {4, 4, 3, 0, 640, 480, 0, 0, 0}, "key enter\n",
         "The stitch size Y dimension is invalid\n", {4, 4, 3, 0, 640, 480, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dimensions d = c.start;
        // This key is needed only because the refused OK keeps the dialog open; the 1 returned
        // below then comes from Cancel.
        script(c.steps + "key c\n");
        support::ShownMessages messages;
        EXPECT_EQ(set_stitch_size(&d), 1) << "the dialog was still open for CANCEL";
        EXPECT_EQ(messages.shown(), c.message);
        EXPECT_TRUE(d == c.expected) << text(d);
    }
    // The check on its own: -3 is refused with 1 and a message, while 1 passes with 0 and adds
    // none, so exactly one line is expected.
    support::ShownMessages messages;
    EXPECT_EQ(edit_dim(-3, "stitch size X"), 1);
    EXPECT_EQ(edit_dim(1, "stitch size X"), 0);
    EXPECT_EQ(messages.shown(), "The stitch size X dimension is invalid\n");
}

// The line under the dialog follows the stitches typed; a count that does not
// divide the picture gives each stitch its fractional share of it.
TEST_F(GriddingDialog, SaysHowManyPicturePixelsOneStitchCovers) {
    const Layout layout;
    support::TempDir dir;
    const std::string shot = dir.file("gridding.png");
    Dimensions d = {451, 300, 1, 1, 451, 300, 0, 0, 0};
    script(layout.type_into(XY_FIRST_X, "100") + layout.type_into(XY_FIRST_Y, "66") + "move 600 5\nshot " + shot +
           "\nwait 5\nkey c\n");
    EXPECT_EQ(set_stitch_size(&d), 1);
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));
    const support::Ink lit = [&](int x, int y) { return !(image.at(x, y) == support::Rgb{0, 0, 0}); };
    const std::string wanted = "One stitch covers 4.51 x 4.55 pixels";
    bool shown = false;
    for (int y = layout.box.Ymax; y <= layout.box.Ymax + 3 * cY && !shown; ++y)
        shown = support::read_text(lit, layout.centred(wanted), y, static_cast<int>(wanted.size())) == wanted;
    EXPECT_TRUE(shown);
    EXPECT_EQ(stitch_coverage_text(d, 0, 5), "");
}

TEST_F(GriddingDialog, ShowsItsTitleLabelsAndTheRecordsValues) {
    const Layout layout;
    support::TempDir dir;
    const std::string shot = dir.file("gridding.png");
    Dimensions d = {64, 48, 10, 10, 640, 480, 0, 0, 0};
    script("move 300 5\nshot " + shot + "\nwait 5\nkey c\n");
    EXPECT_EQ(set_stitch_size(&d), 1);
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));
    const support::Ink lit = [&](int x, int y) { return !(image.at(x, y) == support::Rgb{0, 0, 0}); };

    // A text found on some row of the dialog, at x.
    auto shown = [&](int x, const std::string& wanted) {
        for (int y = layout.box.Ymin; y <= layout.box.Ymax; ++y)
            if (support::read_text(lit, x, y, static_cast<int>(wanted.size())) == wanted) return true;
        return false;
    };
    // The heading is centred on the frame, one pixel round the box.
    const int frame_left = layout.box.Xmin - 1, frame_right = layout.box.Xmax + 1;
    EXPECT_TRUE(shown(frame_left + (frame_right - frame_left) / 2 - 4 * cX, "Gridding"));
    EXPECT_TRUE(shown(layout.box.Xmin + 1, "Stitches"));
    EXPECT_TRUE(shown(layout.box.Xmax - (11 * cX + 5), "Stitch Size"));
    const char* values[] = {"64  ", "48  ", "10  ", "10  "};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(support::read_text(lit, layout.text_at[i].X, layout.text_at[i].Y, 4), values[i]) << i;
    // Under the dialog, centred: the pixels one stitch covers.
    const std::string coverage_line = "One stitch covers 10 x 10 pixels";
    bool coverage = false;
    for (int y = layout.box.Ymax; y <= layout.box.Ymax + 3 * cY && !coverage; ++y)
        coverage = support::read_text(lit, layout.centred(coverage_line), y, 32) == coverage_line;
    EXPECT_TRUE(coverage);
    // Closed again on an erased screen.
    for (int y = layout.box.Ymin; y <= layout.box.Ymax; y += 7)
        for (int x = layout.box.Xmin; x <= layout.box.Xmax; x += 7) ASSERT_EQ(support::screen_pixel(x, y), 0);
}

TEST_F(GriddingDialog, AGaugeShapesTheStitchesAndTheChartsSquares) {
    // 4 stitches across 40 x 20 pixels at 22 stitches and 30 rows to 10 cm
    // make 3 rows (4 x 20 / 40 x 30 / 22 = 2.7) of 10 x 6 pixels, and chart
    // squares of 15 x 11. A gauge that is not S/R is refused and asked again.
    const Layout layout;
    support::ShownMessages messages;
    Dimensions d = {40, 20, 1, 1, 40, 20, 0, 0, 0};
    const Dimensions output_before = output;
    script("key g\nwait 5\ntype 22\nkey enter\nkey enter\nwait 5\nkey g\nwait 5\ntype 22/30\nkey enter\nkey enter\n"
           "wait 5\n" +
           layout.type_into(XY_FIRST_X, "4") + "wait 5\nkey enter\n");
    EXPECT_EQ(set_stitch_size(&d), 0);
    EXPECT_EQ(messages.shown(), "A gauge is written S/R: stitches and rows in 10 cm, each 1 to 999\n");
    EXPECT_EQ(text(d), "4 x 3 stitches of 10 x 6");
    EXPECT_EQ(output.stitch_size_x, 15);
    EXPECT_EQ(output.stitch_size_y, 11);

    // None takes the gauge away and the squares are square again (the
    // dialog opens editing its field: Enter ends that first).
    script("key g\nwait 5\nkey enter\nkey n\nwait 5\nkey enter\n");
    EXPECT_EQ(set_stitch_size(&d), 0);
    EXPECT_FALSE(editor_gauge.has_value());
    EXPECT_EQ(output.stitch_size_x, 8);
    EXPECT_EQ(output.stitch_size_y, 8);
    output = output_before;
}

}  // namespace
