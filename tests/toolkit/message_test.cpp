/*
 * Checks how message text is split into lines, kept in Text lists and shown, from plain records up
 * to panels on the screen. Strings become chains of Text records that carry their own size and
 * colours, and the panel tests then judge the result by reading back pixels, palette entries,
 * screenshots and captured output. Calls that wait for the mouse take their input from a script,
 * which has to be queued before the call. Several tests also compare the whole screen before and
 * after, since a panel must put back what it covered.
 */
#include "toolkit/message.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "support/failing_allocator.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

using support::paint_test_pattern;
using support::screen_pixel;
using support::screen_pixels;
using support::script;

// Copies the strings, so the result stays valid after freeTextlist. A null list gives an empty
// vector.
std::vector<std::string> lines_of(Text* list) {
    std::vector<std::string> lines;
    for (; list; list = list->next) lines.push_back(list->string);
    return lines;
}

using Messages = support::ScreenSession;

TEST_F(Messages, LinesBreakAtTheLastWhiteSpaceAndAtLineFeeds) {
    ASSERT_EQ(CharWidth('a'), 8);  // the built-in font's cells
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
        int first_width;  // pixels of the widest line, its break included
    };
    // The white space at a break is dropped from the string but counted in the width, and that
    // width may pass the limit: "aaa bbb" is 7 * 8 = 56 pixels and fits in 60, while its record
    // says 64 with the space. A line feed at the very end closes the last line without starting an
    // empty one.
    const Case cases[] = {
        {"aaaa bbbb", 50, {"aaaa", "bbbb"}, 40},
        {"aaa bbb ccc", 60, {"aaa bbb", "ccc"}, 64},
        {"ab\ncd", 400, {"ab", "cd"}, 24},
        {"abcdefghij klm", 40, {"abcdefghij", "klm"}, 88},  // a word is never split
        {"one\ttwo three", 60, {"one\ttwo", "three"}, 64},
        {"\n\nx", 400, {"", "", "x"}, 8},
        {"last line\n", 400, {"last line"}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int16_t count = -1;
        // The count starts at -1, which no case expects, so a count that was never written shows
        // up.
        Text* list = divide_text(c.text, static_cast<int16_t>(c.width), &count);
        EXPECT_EQ(lines_of(list), c.lines);
        EXPECT_EQ(count, static_cast<int16_t>(c.lines.size()));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->width, c.first_width);
        EXPECT_EQ(list->pen, 15);
        EXPECT_EQ(list->back, 0);
        freeTextlist(list);
    }
    // Empty text is the one input here that yields no record: the list is null and the count is
    // set to 0.
    int16_t count = -1;
    EXPECT_EQ(divide_text("", 100, &count), nullptr);
    EXPECT_EQ(count, 0);
}

// sizeof gives 133 only while msg is declared as an array; a pointer would give its own size.
TEST(MessageBuffer, HoldsALineOf133Characters) { EXPECT_EQ(sizeof msg, 133u); }

TEST_F(Messages, TextRecordsAndLists) {
    FailingAllocator memory;
    // The length argument cuts the source, so 3 takes "abc" out of "abcdef". The width is that
    // same 3, a count of characters, whereas divide_text stores pixels.
    Text* a = makeText("abcdef", 3, 2, 5);
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->string, "abc");
    EXPECT_EQ(a->width, 3);
    EXPECT_EQ(a->pen, 2);
    EXPECT_EQ(a->back, 5);
    EXPECT_EQ(a->flags, 0);
    EXPECT_EQ(a->next, nullptr);
    // A colour of -1 selects the default, pen 15 on ground 0, the same pair divide_text gives its
    // lines.
    Text* b = makeText("xy", 2, -1, -1);
    EXPECT_EQ(b->pen, 15);
    EXPECT_EQ(b->back, 0);
    // The new record comes first and the list second, and it goes to the end. From here b belongs
    // to the list, so the single freeTextlist(a) below releases all three records.
    addtoTextlist(b, a);
    addtoTextlist(makeText("z", 1, -1, -1), a);
    // Null on either side is accepted and changes nothing.
    addtoTextlist(nullptr, a);
    addtoTextlist(b, nullptr);
    EXPECT_EQ(lines_of(a), (std::vector<std::string>{"abc", "xy", "z"}));
    freeTextlist(a);
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(Messages, TextListDrawsEachLineInItsColours) {
    Text* t = makeText("##", 2, 12, 3);
    t->x = 100;
    t->y = 100;
    print_Text_list(t);
    freeTextlist(t);
    // Two cells of 8 pixels from x = 100 cover columns 100 to 115, so column 116 must stay
    // untouched. Finding both colours shows that the ground is painted as well as the glyphs.
    int pens = 0, backs = 0;
    for (int y = 80; y <= 100; ++y)
        for (int x = 100; x < 116; ++x) {
            pens += screen_pixel(x, y) == 12;
            backs += screen_pixel(x, y) == 3;
        }
    EXPECT_GT(pens, 0);
    EXPECT_GT(backs, 0);
    EXPECT_EQ(screen_pixel(116, 95), 0);
}

// A panel's frame as set_message_panel places it for one line of text.
_rect panel_frame(int width, int height) {
    int16_t left = static_cast<int16_t>((screenR.Xmax - width) / 2);
    int16_t top = static_cast<int16_t>((screenR.Ymax - height) / 2);
    // The edges are inclusive and the frame lies outside the width: a width of 210 runs from left
    // to left + 211, which is 212 columns.
    return {left, top, static_cast<int16_t>(left + width + 1), static_cast<int16_t>(top + height + 1)};
}

TEST_F(Messages, NotesShareOnePanelAndRemovingItPutsEverythingBack) {
    paint_test_pattern();
    std::vector<uint8_t> before = screen_pixels();
    _palData custom[16];
    // The red values rise to 15 * 0x0F00 = 0xE100, still within 16 bits. These colours differ from
    // the standard ones, so reading default_palette later proves that the panel switched them.
    for (int i = 0; i < 16; ++i) custom[i] = {static_cast<uint16_t>(i * 0x0F00), 0x1234, 0};
    write_palette(custom, 0, 15);

    // The pointer carries the state between calls: null means no panel is up, and a later call
    // reuses the window it finds there.
    Window* panel = nullptr;
    show_message(&panel, nullptr);  // nothing up: nothing happens
    EXPECT_EQ(panel, nullptr);
    show_message(&panel, "Working on the first part");
    ASSERT_NE(panel, nullptr);
    // The note has 25 characters, so the panel is 25 * 8 + 10 = 210 pixels wide.
    const int width = 25 * 8 + 10;
    const _rect expected = panel_frame(width, 2 * cY);
    EXPECT_EQ(std::memcmp(&panel->frame, &expected, sizeof expected), 0);
    EXPECT_EQ(panel->flags & ~WIN_OPEN,
              WIN_SAVE_UNDER | WIN_NO_TITLE | WIN_NO_CLOSE_BOX | WIN_FIXED | WIN_UNLISTED);
    EXPECT_EQ(panel->node, nullptr);
    // Cyan ground inside the bevelled frame, the standard colours meanwhile.
    EXPECT_EQ(screen_pixel(expected.Xmin + 5, expected.Ymax - 3), 3);
    EXPECT_EQ(screen_pixel(expected.Xmin, (expected.Ymin + expected.Ymax) / 2), 7);
    _palData shown[16];
    read_palette(shown, 0, 15);
    EXPECT_EQ(std::memcmp(shown, default_palette, sizeof shown), 0);

    // The second note is drawn over the first: same panel, same size, and
    // the first note's longer line still shows beyond the second's.
    const int right_of_second = (expected.Xmin + expected.Xmax) / 2 + 3 * 8;
    // Taken while only the first note is up. "Two" is 24 pixels wide and centred, so it reaches 12
    // pixels right of the middle; the comparison starts at 24, where the longer line must be
    // unchanged.
    std::vector<uint8_t> first = screen_pixels();
    Window* same = panel;
    show_message(&panel, "Two");
    EXPECT_EQ(panel, same);
    EXPECT_EQ(std::memcmp(&panel->frame, &expected, sizeof expected), 0);
    for (int y = expected.Ymin; y <= expected.Ymax; ++y)
        for (int x = right_of_second; x < expected.Xmax - 4; ++x)
            ASSERT_EQ(screen_pixel(x, y), first[y * 640 + x]) << x << "," << y;

    show_message(&panel, nullptr);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(screen_pixels(), before);
    // The colours saved by the last call, which were the standard ones.
    read_palette(shown, 0, 15);
    EXPECT_EQ(std::memcmp(shown, default_palette, sizeof shown), 0);
}

TEST_F(Messages, PanelNeedsTextAndMemory) {
    Window* panel = nullptr;
    // Null and empty text are both refused with 1, and the caller's pointer stays null.
    EXPECT_EQ(set_message_panel(&panel, 3, "", 0, 0, 0), 1);
    EXPECT_EQ(set_message_panel(&panel, 3, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(panel, nullptr);
}

// The next event after show_err returned: what show_err left in the queue.
std::string next_key() {
    // The limit on polls turns an empty queue into "" instead of an endless loop. Events without a
    // character are skipped.
    for (int polls = 0; polls < 100; ++polls)
        if (get_event_pt() && evnt.eventChar) return std::string(1, static_cast<char>(evnt.eventChar));
    return "";
}

// Pixels of colour c within r of a screenshot.
int count_in(const support::RgbImage& image, const _rect& r, support::Rgb c) {
    int n = 0;
    for (int y = r.Ymin; y <= r.Ymax; ++y)
        for (int x = r.Xmin; x <= r.Xmax; ++x) n += image.at(x, y) == c;
    return n;
}

TEST_F(Messages, ForTheToolsErrorsGoToStandardErrorWithoutAPanel) {
    paint_test_pattern();
    const std::vector<uint8_t> before = screen_pixels();
    // This is a global switch, so it is turned off again before the checks, or later tests would
    // lose their panels.
    messages_on_stderr = true;
    ::testing::internal::CaptureStderr();
    show_err("Import image is too small for grid size");
    mem_err("the image");
    const std::string text = ::testing::internal::GetCapturedStderr();
    messages_on_stderr = false;
    EXPECT_EQ(text, "Import image is too small for grid size\n"
                    "No memory for the image.  Close a window, if possible.\n");
    EXPECT_EQ(screen_pixels(), before) << "no panel, and no wait for a click";
}

TEST_F(Messages, ErrorPanelWaitsForAPressAndItsReleaseIgnoringKeys) {
    paint_test_pattern();
    std::vector<uint8_t> before = screen_pixels();
    support::TempDir dir;
    const std::string shot = dir.file("error.png");
    // A button already down when the panel comes up does not count.
    script("move 5 5\npress left");
    // Polls until the left button is seen down, so that show_err starts with it held.
    do get_event_pt(); while (!(evnt.eventState & kButtonLeft));
    // The first release belongs to the old press and must not end the wait. Keys b and c are
    // swallowed, the second press and its release dismiss the panel, and only key a is left for
    // next_key.
    script("release left\nshot " + shot + "\nkey b\npress left\nkey c\nrelease left\nkey a");
    show_err("The file could not be read");
    EXPECT_EQ(next_key(), "a");
    EXPECT_EQ(screen_pixels(), before);

    // Red, centred, as wide as the prompt and a character's margin each side,
    // with the message and below it the prompt in white (black on that red
    // would read at less than 3:1).
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));
    // The prompt has 34 characters and a margin of one on each side, hence 36 cells. The message
    // has only 26, so the prompt decides the width.
    const int width = 36 * cX + 12, height = 4 * cY;
    const _rect frame = panel_frame(width, height);
    const support::Rgb red{0xA8, 0, 0}, white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(image.at(frame.Xmin + 5, frame.Ymin + 3), red);
    EXPECT_EQ(image.at(frame.Xmax - 5, frame.Ymax - 3), red);
    EXPECT_NE(image.at(frame.Xmin - 1, frame.Ymin), red);
    const int16_t middle = static_cast<int16_t>((frame.Xmin + frame.Xmax) / 2);
    const int16_t text_bottom = static_cast<int16_t>(frame.Ymin + cY + 4);
    const _rect message_line = {static_cast<int16_t>(middle - 13 * cX), static_cast<int16_t>(text_bottom - cY + 1),
                                static_cast<int16_t>(middle + 13 * cX), text_bottom};
    EXPECT_GT(count_in(image, message_line, white), 0);
    EXPECT_EQ(count_in(image, message_line, black), 0);
    const int16_t prompt_bottom = static_cast<int16_t>(frame.Ymax - 1 - 4);
    const _rect prompt_line = {static_cast<int16_t>(middle - 17 * cX), static_cast<int16_t>(prompt_bottom - cY + 1),
                               static_cast<int16_t>(middle + 17 * cX), prompt_bottom};
    EXPECT_GT(count_in(image, prompt_line, white), 0);
    EXPECT_EQ(count_in(image, prompt_line, black), 0);
    // A negative X means the text was not found. The prompt fills cells 0 to 33 from X, so the two
    // probes below fall in the cells just before and just after it.
    const _point at = support::find_text(image, white, frame, "Press any mouse button to continue");
    ASSERT_GE(at.X, 0);
    EXPECT_EQ(image.at(at.X - cX + 1, at.Y), red) << "a margin before the prompt";
    EXPECT_EQ(image.at(at.X + 35 * cX - 2, at.Y), red) << "and after it";
}

TEST_F(Messages, ANotesPromptIsBlackOnItsCyan) {
    support::TempDir dir;
    const std::string shot = dir.file("note.png");
    script("shot " + shot + "\npress left\nrelease left");
    show_note("The chart went to chart.pdf");
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));
    // The note's 27 characters are fewer than the prompt's 34, so the frame is the same size as
    // the error's.
    const _rect frame = panel_frame(36 * cX + 12, 4 * cY);
    const support::Rgb cyan{0, 0xA8, 0xA8}, white{255, 255, 255}, black{0, 0, 0};
    EXPECT_EQ(image.at(frame.Xmin + 5, frame.Ymin + 3), cyan);
    const int16_t middle = static_cast<int16_t>((frame.Xmin + frame.Xmax) / 2);
    const int16_t prompt_bottom = static_cast<int16_t>(frame.Ymax - 1 - 4);
    const _rect prompt_line = {static_cast<int16_t>(middle - 17 * cX), static_cast<int16_t>(prompt_bottom - cY + 1),
                               static_cast<int16_t>(middle + 17 * cX), prompt_bottom};
    EXPECT_GT(count_in(image, prompt_line, black), 0);
    EXPECT_EQ(count_in(image, prompt_line, white), 0);
}

TEST_F(Messages, WithoutMemoryForAPanelErrorsGoToTheTextScreen) {
    // Standard input without a terminal: the text screen does not wait.
    int null_input = open("/dev/null", O_RDONLY);
    // The duplicate keeps the real standard input, which must be put back before the test ends
    // because the descriptor is shared by the whole process.
    int saved_input = dup(STDIN_FILENO);
    dup2(null_input, STDIN_FILENO);
    close(null_input);
    // Aimed at blocks of a Window's size: the panel cannot be made, while the message texts still
    // get their memory, as the printed lines show.
    FailingAllocator memory(-1, sizeof(Window));
    testing::internal::CaptureStdout();
    show_err("Disk full");
    const std::string printed = testing::internal::GetCapturedStdout();
    dup2(saved_input, STDIN_FILENO);
    close(saved_input);
    SetDisplay(0x100);
    // The shortage of the panel itself is reported first, and only once.
    EXPECT_EQ(printed,
              "\n\n\nNo memory for a message Window.  Close a window, if possible."
              "\n\nPress the spacebar to continue"
              "\n\n\nDisk full\n\nPress the spacebar to continue");
    EXPECT_EQ(memory.live(), 0u);
}

TEST_F(Messages, WithNoMemoryEvenForTheMessageALineIsDrawnAtOnce) {
    // With not even the text's buffer left, a line is drawn at once.
    FailingAllocator memory(0);
    mem_err("a thing");
    // Any lit pixel in the top 13 rows, across 25 cells from x = 10, is enough; the wording is not
    // checked.
    int lit = 0;
    for (int y = 0; y <= 12; ++y)
        for (int x = 10; x < 10 + 25 * 8; ++x) lit += screen_pixel(x, y) != 0;
    EXPECT_GT(lit, 0);
}

}  // namespace
