// Gadget lists chosen by mouse and key, toggles, immediate gadgets, and the
// line editor of text fields.
#include <cstring>
#include <string>

#include "dialog_session.h"
#include "support/failing_allocator.h"
#include "toolkit/get_string.h"
#include "toolkit/tool_memory.h"

namespace {

class GadgetTest : public DialogTest {
protected:
    // A text button showing caption with its text at (x, y).
    static Gadget button(const char* caption, char key, int x, int y)
    {
        Gadget g;
        text_button(&g, caption, key, nullptr);
        g.text_x = static_cast<int16_t>(x);
        g.text_y = static_cast<int16_t>(y);
        return g;
    }
    static Gadget toggle(char key, int x, int y, uint32_t extra = 0)
    {
        Gadget g{};
        g.key = key;
        g.pen = g.back = -1;
        g.flags = GAD_TOGGLE | GAD_FIXED_RECT | GAD_SHADOW | extra;
        SetRect(&g.rect, x, y, x + 15, y + 15);
        return g;
    }
    static void link(Gadget* list, int count)
    {
        for (int i = 0; i + 1 < count; ++i)
            list[i].next = &list[i + 1];
        for (int i = 0; i < count; ++i)
            set_gadget(&list[i], -1, -1);
    }
    // A field's look drawn by hand: text in white on black at (x, baseline),
    // count cells from the first inverted (its cursor or selection).
    static void draw_field_reference(int x, int baseline, const char* text, int first, int count)
    {
        PenColor(15);
        BackColor(0);
        print_at(x, baseline, text);
        _rect cells;
        SetRect(&cells, x + first * cX, baseline - cY + 1, x + (first + count) * cX - 1, baseline);
        InvertRect(&cells);
    }
    // The field line at (x, y), width wide, of the shots a and b looks as the
    // references drawn at ref_y and ref_y + 40.
    void expect_like_references(const std::string& a, const std::string& b, int x, int y, int ref_y, int width)
    {
        const std::string reference = file("reference.png");
        shoot(reference);
        const auto expected = read_png(reference);
        const int top = y - cY + 1;
        EXPECT_TRUE(same_area(read_png(a), x, top, expected, x, ref_y - cY + 1, width, cY));
        EXPECT_TRUE(same_area(read_png(b), x, top, expected, x, ref_y + 40 - cY + 1, width, cY));
    }
    // A dialog of a text field at (100, 100) editing buffer and an OK button.
    struct FieldAndOk {
        Gadget list[2];
        FieldAndOk(char* buffer, char field_key, char ok_key) : list{{}, button("OK", ok_key, 300, 100)}
        {
            list[0].text = buffer;
            list[0].max_chars = 7;
            list[0].pen = list[0].back = -1;
            list[0].key = field_key;
            list[0].flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_BEVEL;
            list[0].text_x = 100;
            list[0].text_y = 100;
            link(list, 2);
        }
    };
};

TEST_F(GadgetTest, SetGadgetPlacesTextAndMakesPrivateBuffers)
{
    Gadget g{};
    g.text = const_cast<char*>("LONGER");
    // Smaller than the six letters on purpose. With cells 8 pixels wide the box runs from 99 to
    // 124 and shows "LON" in columns 100 to 123, while max_chars still rises to 6.
    g.max_chars = 3;
    g.flags = GAD_TEXT;
    g.pen = 12;
    g.back = -1;
    set_gadget(&g, 100, 60);
    EXPECT_EQ(g.text_x, 100);
    EXPECT_EQ(g.text_y, 60);
    EXPECT_EQ(g.max_chars, 6) << "raised to the text's length";
    EXPECT_EQ(g.rect.Xmin, 99);
    EXPECT_EQ(g.rect.Ymin, 60 - cY);
    EXPECT_EQ(g.rect.Xmax, 100 + 3 * cX) << "laid out before the buffer grew";
    EXPECT_EQ(g.rect.Ymax, 60);
    // Only whole letters show: the box's last column, where "G" starts, stays clear.
    for (int y = g.rect.Ymin; y <= g.rect.Ymax; ++y) EXPECT_NE(pixel(g.rect.Xmax, y), 12) << y;
    EXPECT_STREQ(g.text, "LONGER");
    EXPECT_NE(g.text, static_cast<const char*>("LONGER")) << "a private copy";
    EXPECT_EQ(g.cur_pen, 12);
    EXPECT_EQ(g.cur_back, theport->bkColor);
    EXPECT_TRUE(g.flags & GAD_READY);

    char* copy = g.text;
    // A second call with -1, -1 has to leave both the place and the buffer alone. A new copy here
    // would lose the first one and whatever had been typed into it.
    set_gadget(&g, -1, -1);
    EXPECT_EQ(g.text, copy) << "the buffer is made once";
    EXPECT_EQ(g.text_x, 100);
    tool_free(g.text);  // private buffers live as long as their dialog's gadgets
}

TEST_F(GadgetTest, WithoutMemoryTheGadgetKeepsItsText)
{
    const char* given = "ABC";
    Gadget g{};
    g.text = const_cast<char*>(given);
    g.max_chars = 3;
    g.flags = GAD_STRING;
    // Queued before set_gadget because the message holds the program until it is clicked away. The
    // wait lets the panel come up first, as a press made earlier would not count.
    script("wait 5\n" + click(5, 5));  // dismisses "No memory for gadget buffer."
    {
        // The very first allocation fails, and the braces end the shortage before the checks run.
        // The gadget then falls back to the caller's own pointer and is still marked ready.
        FailingAllocator failing(0);
        set_gadget(&g, 50, 50);
    }
    EXPECT_EQ(g.text, given);
    EXPECT_TRUE(g.flags & GAD_READY);
}

TEST_F(GadgetTest, MouseAndKeysChooseTheLastGadgetTouched)
{
    Gadget list[3] = {button("ONE", 'a', 100, 100), button("TWO", 'b', 200, 100),
                      button("THREE", 'b', 300, 100)};
    link(list, 3);
    // Sampled after link has drawn the buttons, so that a highlight left behind by the choice
    // would show as a difference.
    const int32_t before = pixel(mid_x(list[1]), mid_y(list[1]));

    script(click_on(list[1]));
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 1);
    EXPECT_EQ(last_gad, &list[1]);
    EXPECT_EQ(list[1].state, 0);
    EXPECT_EQ(pixel(mid_x(list[1]), mid_y(list[1])), before) << "highlight taken back";

    // A click outside every gadget and an unknown key go unanswered; of two
    // gadgets with the same key the later one is chosen.
    script(click(600, 400) + "wait 5\nkey x\nwait 5\nkey b\n");
    // One call has to get through the whole script. If the click on empty ground or the unknown
    // key ended the wait, the result would not be 2, the later of the two gadgets with key b.
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 2);

    // Pressed on one, dragged over another and released outside: the last
    // one the pointer was over stands.
    script(move_to(list[0]) + "press\n" + move_to(list[1]) + move(600, 400) + "release\n");
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 1);
    for (const Gadget& g : list)
        EXPECT_EQ(g.state, 0);
}

TEST_F(GadgetTest, ParkedGadgetsAreNeverHitByTyping)
{
    // The second gadget has key 0 and is never passed to set_gadget. It only sits in the chain
    // with a one-point box at (-1, -1).
    Gadget list[2] = {button("OK", 'o', 100, 100), button("OFF", 0, 0, 0)};
    list[0].next = &list[1];
    set_gadget(&list[0], -1, -1);
    list[1].flags |= GAD_FIXED_RECT;
    SetRect(&list[1].rect, -1, -1, -1, -1);
    // The q must match neither the missing key nor the parked box. If it did, the wait would end
    // with 1 instead of going on to the o, which gives 0.
    script("key q\nwait 5\nkey o\n");
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 0);
}

TEST_F(GadgetTest, TogglesFlipOnReleaseOverThemselvesOrOutside)
{
    Gadget list[3] = {toggle('t', 100, 100), toggle('u', 200, 100),
                      toggle('n', 300, 100, GAD_NO_TOGGLE)};
    link(list, 3);
    const int32_t off = pixel(108, 108);

    script(click_on(list[0]));
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 0);
    EXPECT_EQ(list[0].state, 1);
    EXPECT_NE(pixel(108, 108), off) << "the look follows the state";

    // Released over another gadget: nothing is chosen and nothing changes.
    script(move_to(list[0]) + "press\n" + move_to(list[1]) + "release\n");
    // wait_for_gadget would go on waiting here, since this release chooses nothing. Taking the
    // press by hand and calling get_selection once lets the test see the result -1.
    take_event();
    get_selection(list);
    EXPECT_EQ(gadget_selected, -1);
    EXPECT_EQ(last_gad, nullptr);
    EXPECT_EQ(list[0].state, 1);
    EXPECT_EQ(list[1].state, 0);

    // Released outside all gadgets: the pressed one still toggles.
    script(move_to(list[0]) + "press\n" + move(600, 400) + "release\n");
    take_event();
    get_selection(list);
    EXPECT_EQ(gadget_selected, 0);
    // The first click left this toggle at 1, so the release on empty ground brings it back to 0,
    // and the pixel returns to the look sampled at the start.
    EXPECT_EQ(list[0].state, 0);
    EXPECT_EQ(pixel(108, 108), off);

    // A key needs no release over the gadget: one stroke flips the second toggle from 0 to 1.
    script("key u\n");
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 1);
    EXPECT_EQ(list[1].state, 1);

    script(click_on(list[2]));
    wait_for_gadget(list);
    EXPECT_EQ(gadget_selected, 2);
    EXPECT_EQ(list[2].state, 0) << "GAD_NO_TOGGLE keeps its state";
}

TEST_F(GadgetTest, ImmediateGadgetIsChosenWhileTheButtonIsStillDown)
{
    Gadget list[2] = {button("HOLD", 0, 100, 100), button("OTHER", 0, 200, 100)};
    list[0].flags |= GAD_IMMEDIATE;
    link(list, 2);
    // Holds no release, so get_selection can only come back if it answers to the press itself.
    script(move_to(list[0]) + "press\n");
    take_event();
    get_selection(list);
    EXPECT_EQ(gadget_selected, 0);
    EXPECT_TRUE(evnt.eventState & kButtonLeft) << "chosen before the release";
    // Gives the press its matching release, so that the button is not left down in the script.
    script("release\n");
}

TEST_F(GadgetTest, ImageGadgetShowsItsOnAndOffImages)
{
    // The pixel bytes follow the header directly. Four pixels need one byte in each of the four
    // planes, so two rows take 2 * 4 = 8 bytes.
    struct Image {
        imageHdr header;
        uint8_t rows[2 * 4];
    };
    // 4 x 2, four planes: all colour 0, all colour 15.
    const Image off{{4, 2, 0, 0, 1, 1, 4}, {}};
    const Image on{{4, 2, 0, 0, 1, 1, 4}, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}};
    Gadget box = toggle('x', 100, 100, GAD_IMAGE);
    // With GAD_IMAGE the text pointer carries the image for state 0 and alt_image the one for
    // state 1. Both images are locals declared before the gadget and outlive it.
    box.text = reinterpret_cast<char*>(const_cast<Image*>(&off));
    box.alt_image = &on;
    set_gadget(&box, -1, -1);
    const int32_t shown_off = pixel(101, 101);
    // The click only has to fall inside the toggle's box, 100 to 115, which is larger than the
    // image. The look is probed at (101, 101).
    script(click(105, 105));
    wait_for_gadget(&box);
    EXPECT_EQ(box.state, 1);
    EXPECT_NE(pixel(101, 101), shown_off);
    script(click(105, 105));
    wait_for_gadget(&box);
    EXPECT_EQ(box.state, 0);
    EXPECT_EQ(pixel(101, 101), shown_off);
}

// The line editor: each case starts from a text, runs keys and ends in Enter.
struct EditCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others.
    const char* name;
    const char* start;
    // The limit on letters without the closing zero. It has to stay below 32, the size of the
    // test's buffer.
    int16_t max_chars;
    // Every line ends in a line feed, because the final "key enter" is appended directly behind
    // it.
    const char* keys;  // event script lines
    const char* result;
};

// Takes the parameter through WithParamInterface, since GadgetTest already brings the test base
// class and TestWithParam would add a second one.
class LineEditorTest : public GadgetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorTest, EditsAsTheKeysSay)
{
    const EditCase& c = GetParam();
    char buffer[32] = {};
    std::strcpy(buffer, c.start);
    Gadget field{};
    field.text = buffer;
    field.max_chars = c.max_chars;
    field.pen = field.back = -1;
    // GAD_KEEP_BUFFER makes the editor write back to the local buffer, where the test reads the
    // result. Without GAD_KEEP_CASE letters arrive in upper case.
    field.flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_BEVEL;
    set_gadget(&field, 100, 100);
    script(std::string("wait 5\n") + c.keys + "key enter\n");
    get_string(&field);
    EXPECT_STREQ(buffer, c.result);
}

const EditCase kEdits[] = {
    {"Typing", "", 8, "type abc\n", "ABC"},
    {"TypingReplacesTheSelectedText", "WXYZ", 8, "type ab\n", "AB"},
    {"BackspaceClearsTheSelectedText", "WXYZ", 8, "key backspace\ntype q\n", "Q"},
    {"DeleteClearsTheSelectedText", "WXYZ", 8, "key delete\n", ""},
    {"RightDropsTheSelectionAtTheEnd", "AB", 8, "key right\ntype c\n", "ABC"},
    {"LeftDropsTheSelectionAtTheStart", "AB", 8, "key left\ntype c\n", "CB"},
    {"EndAppends", "WXYZ", 8, "key end\ntype ab\n", "WXYZAB"},
    {"OverwriteFromHome", "WXYZ", 8, "key home\ntype ab\n", "ABYZ"},
    {"InsertMode", "WXYZ", 8, "key home\nkey insert\ntype ab\n", "ABWXYZ"},
    {"InsertIntoFullTextOverwrites", "ABC", 3, "key home\nkey insert\ntype x\n", "XBC"},
    {"AtMostMaxChars", "", 3, "type abcd\n", "ABD"},
    {"BackspaceAtStartDoesNothing", "AB", 8, "key home\nkey backspace\n", "AB"},
    {"Backspace", "ABC", 8, "key home\nkey right\nkey right\nkey backspace\n", "AC"},
    {"Delete", "ABC", 8, "key home\nkey right\nkey delete\n", "AC"},
    {"LeftStopsAtZero", "AB", 8, "key home\nkey left\ntype x\n", "XB"},
    {"ShiftRightGoesToTheEnd", "AB", 8, "key home\nkey shift+right\ntype c\n", "ABC"},
    {"ShiftLeftGoesHome", "ABC", 8, "key shift+right\nkey shift+left\ntype z\n", "ZBC"},
    {"GapFilledLater", "AB", 8, "key shift+right\nkey right\ntype d\nkey left\nkey left\ntype c\n", "ABCD"},
    {"OtherKeysIgnored", "AB", 8, "key f1\nkey tab\nkey up\n", "AB"},
    {"PasteReplacesTheSelectedText", "AB", 8, "clipboard 12\nkey ctrl+v\n", "12"},
    {"PasteInsertsAtTheCursorWithoutControlCharacters", "AD", 8,
     "clipboard bc\tz\nkey home\nkey right\nkey ctrl+v\n", "ABCZD"},
};
INSTANTIATE_TEST_SUITE_P(Keys, LineEditorTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GadgetTest, KeepCaseFieldsKeepWhatIsTyped)
{
    char buffer[16] = "";
    Gadget field{};
    field.text = buffer;
    // One less than the buffer's 16 bytes, which leaves room for the closing zero.
    field.max_chars = 15;
    field.flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_KEEP_CASE;
    set_gadget(&field, 100, 100);
    script("wait 5\ntype Pics/a.pcx\nkey enter\n");
    get_string(&field);
    EXPECT_STREQ(buffer, "Pics/a.pcx");
}

TEST_F(GadgetTest, NarrowFieldScrollsWithTheCursor)
{
    char buffer[21] = "";
    Gadget field{};
    field.text = buffer;
    field.max_chars = 20;
    field.pen = 15;
    field.back = 0;
    field.flags = GAD_STRING | GAD_KEEP_BUFFER | GAD_FIXED_RECT;
    const int x = 100, y = 100;
    SetRect(&field.rect, x - 1, y - cY, x + 5 * cX, y);  // columns 0 to 4 shown
    set_gadget(&field, x, y);
    const std::string typed = file("typed.png"), home = file("home.png");
    script("move 600 450\nwait 5\ntype abcdefghijkl\nshot " + typed +
           "\nkey shift+left\nshot " + home + "\nkey enter\n");
    get_string(&field);
    EXPECT_STREQ(buffer, "ABCDEFGHIJKL");

    // How the field should have looked: after twelve characters the cursor
    // stands in column 4 behind "IJKL"; Home shows the start again.
    const int ref_y = 200;
    draw_field_reference(x, ref_y, "IJKL ", 4, 1);
    draw_field_reference(x, ref_y + 40, "ABCDE", 0, 1);
    expect_like_references(typed, home, x, y, ref_y, 5 * cX);
}

TEST_F(GadgetTest, ClickElsewhereEndsEditingAndChoosesTheField)
{
    char buffer[8] = "10";
    FieldAndOk dialog(buffer, 0, 0);
    script(click_on(dialog.list[0]) + "wait 5\ntype 42\n" + click_on(dialog.list[1]));
    wait_for_gadget(dialog.list);
    EXPECT_EQ(gadget_selected, 0);
    EXPECT_STREQ(buffer, "42");
    // The same click also acts on what it landed on.
    wait_for_gadget(dialog.list);  // no further click
    EXPECT_EQ(gadget_selected, 1);
}

TEST_F(GadgetTest, ReturnAfterTypingEndsTheFieldBeforeItAnswersTheDialog)
{
    // Keys typed ahead of the program: the field's key, its value, then
    // Return twice. The first Return belongs to the field.
    char buffer[8] = "451";
    FieldAndOk dialog(buffer, 'x', '\r');
    script("type x100\nkey enter\nkey enter\n");
    wait_for_gadget(dialog.list);
    EXPECT_EQ(gadget_selected, 0);
    EXPECT_STREQ(buffer, "100");
    wait_for_gadget(dialog.list);
    EXPECT_EQ(gadget_selected, 1);
}

TEST_F(GadgetTest, AClickInTheFieldPutsTheCursorOnTheCharacterClicked)
{
    char buffer[8] = "ABCDEF";
    Gadget field{};
    field.text = buffer;
    field.max_chars = 7;
    field.flags = GAD_STRING | GAD_KEEP_BUFFER;
    set_gadget(&field, 100, 100);
    script("wait 5\n" + click(100 + 2 * cX + 1, 100 - 2) + "type z\nkey enter\n");
    get_string(&field);
    EXPECT_STREQ(buffer, "ABZDEF");
}

TEST_F(GadgetTest, TheWholeTextIsShownSelectedWhenEditingStarts)
{
    char buffer[8] = "AB";
    Gadget field{};
    field.text = buffer;
    field.max_chars = 7;
    field.pen = 15;
    field.back = 0;
    field.flags = GAD_STRING | GAD_KEEP_BUFFER;
    set_gadget(&field, 100, 100);
    const std::string selected = file("selected.png"), cursor = file("cursor.png");
    script("move 600 450\nwait 5\nshot " + selected + "\nkey home\nshot " + cursor +
           "\nkey enter\n");
    get_string(&field);

    // Both characters inverted, then only the cursor cell on "A".
    const int ref_y = 200;
    draw_field_reference(100, ref_y, "AB", 0, 2);
    draw_field_reference(100, ref_y + 40, "AB", 0, 1);
    expect_like_references(selected, cursor, 100, 100, ref_y, 3 * cX);
}

TEST_F(GadgetTest, WithoutAWorkBufferTheTextIsNotEdited)
{
    char buffer[8] = "OLD";
    Gadget field{};
    field.text = buffer;
    field.max_chars = 7;
    field.flags = GAD_STRING | GAD_KEEP_BUFFER;
    // Prepared while memory is still to be had, so that the only allocation to fail is the one
    // inside get_string.
    set_gadget(&field, 100, 100);
    // The click dismisses "Can't get gadget text buffer".
    script("wait 5\n" + click(5, 5));
    {
        FailingAllocator failing(0);
        // The script has no Enter: get_string has to return by itself once the message is
        // dismissed, without having touched the caller's text.
        get_string(&field);
    }
    EXPECT_STREQ(buffer, "OLD");
}

}  // namespace
