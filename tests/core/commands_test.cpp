/*
 * Checks the pull-down menus as a table of numbered commands, then the two ways into them: a hot
 * key looked up by check_menu_hotkeys and a number placed in menunum for do_command. The expected
 * rows are written out by hand and compared with program_menus; the fixture tests reuse their keys
 * to ask which commands can be chosen at the moment. Availability follows shared state, namely the
 * WIN_OPEN flags in windowarray and the undo history, and a change there is followed by
 * update_menu_items before the keys are tried. Tests that alter these globals put them back for
 * the next one.
 */
#include "core/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/startup.h"
#include "model/undo_history.h"
#include "support/screen_session.h"
#include "support/shown_messages.h"
#include "toolkit/message.h"

namespace {

// The high byte of command is the menu and the low byte the item, both counted from 1. The rows
// stand in ascending command order, which the comparisons with available() rely on.
struct Row {
    int16_t command;
    const char* text;
    char key;
    bool initially_disabled;
};

const Row kTable[] = {
    {0x0101, "Load Gridded Source  ", 'l', false},
    {0x0102, "Load Ungridded Import", 'L', false},
    {0x0103, "Save Output Brush ", 's', true},
    {0x0104, "Save Gridded Source ", 'S', true},
    {0x0105, "Export PDF Pattern...", 'e', true},
    {0x0106, "Export OXS...", 'x', true},
    {0x0107, "Source Grid Size", 'G', true},
    {0x0108, "Choose Symbols ", 'c', false},
    {0x0109, "Touch Up Palette ", 'p', false},
    {0x010A, "Magnify ", 'm', false},
    {0x010B, "Change Colors ", 'C', false},
    {0x010C, "About         ", 'a', false},
    {0x010D, "Quit        ", 'q', false},
    {0x0201, "Generate Output ", 'g', true},
    {0x0202, "Process Import ", 'i', true},
    {0x0301, "Ungridded (Import)", 'I', true},
    {0x0302, "Gridded (Source) Brush", 'b', true},
    {0x0303, "Output Brush", 'o', true},
    {0x0304, "Pattern", 'n', true},
    {0x0305, "Symbol Map ", 'M', false},
    {0x0306, "Change Printer", 'P', false},
    {0x0401, "Undo  Ctrl+Z", 26, true},
    {0x0402, "Redo  Ctrl+Y", 25, true},
};

// For 0x0304 the high byte picks program_menus[2], Print, and three steps from its first item
// reach the fourth, Pattern. A list that is too short gives null, but the menu number itself is
// not checked.
const MenuItem* item_of(int16_t command) {
    const MenuItem* item = program_menus[(command >> 8) - 1].items;
    for (int n = 1; item && n < (command & 0xFF); ++n) item = item->next;
    return item;
}

// Runs before anything enables or disables items.
TEST(CommandTable, MenusHoldEveryRowWithItsTextKeyAndInitialState) {
    const char* const titles[] = {"Project", "Process", "Print", "Edit"};
    // Indexes of the last items, counted from 0, so a menu holds one item more: 13 + 2 + 6 + 2 =
    // 23, as many as kTable has rows. An item added to a menu therefore needs its row and a new
    // number here.
    const int16_t last_items[] = {12, 1, 5, 1};
    for (int m = 0; m < kMenuCount; ++m) {
        EXPECT_STREQ(program_menus[m].title, titles[m]);
        EXPECT_EQ(program_menus[m].last_item, last_items[m]);
        EXPECT_EQ(program_menus[m].flags, MENU_PULLDOWN);
        EXPECT_EQ(program_menus[m].next, m + 1 < kMenuCount ? &program_menus[m + 1] : nullptr);
        int count = 0;
        for (const MenuItem* i = program_menus[m].items; i; i = i->next) ++count;
        EXPECT_EQ(count, last_items[m] + 1) << titles[m];
    }
    for (const Row& row : kTable) {
        const MenuItem* item = item_of(row.command);
        ASSERT_NE(item, nullptr) << std::hex << row.command;
        EXPECT_EQ(std::string(item->text), row.text) << std::hex << row.command;
        EXPECT_EQ(item->key, row.key) << std::hex << row.command;
        EXPECT_EQ((item->flags & ITEM_DISABLED) != 0, row.initially_disabled) << std::hex << row.command;
        EXPECT_STREQ(item->note, "");
    }
}

class Commands : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(init_menus(program_menus), 0);
    }
    void TearDown() override {
        // The tests open these windows by flag alone, so clearing the flag is enough to close
        // them, even after a test that stopped halfway.
        for (Window& w : windowarray) w.flags &= ~WIN_OPEN;
        menu_cleanup();
        ScreenSession::TearDown();
    }
    // The commands whose hot keys choose something now.
    static std::vector<int16_t> available() {
        std::vector<int16_t> commands;
        // A disabled item's key yields 0 and is left out. Keys differ by case: 'l' and 'L' are
        // separate commands.
        for (const Row& row : kTable)
            if (int16_t chosen = check_menu_hotkeys(row.key)) {
                EXPECT_EQ(chosen, row.command);
                commands.push_back(chosen);
            }
        return commands;
    }
};

// Choose Symbols (0x0108) and Change Colors (0x010B) start enabled in kTable yet are absent here:
// update_menu_items disables them while no source window is open.
TEST_F(Commands, AtStartOnlyTheCommandsWithoutAnImageCanBeChosen) {
    update_menu_items();
    EXPECT_EQ(available(),
              (std::vector<int16_t>{0x0101, 0x0102, 0x0109, 0x010A, 0x010C, 0x010D, 0x0305, 0x0306}));
    EXPECT_EQ(check_menu_hotkeys('s'), 0);
}

TEST_F(Commands, UndoAndRedoAreEnabledByWhatTheHistoryHolds) {
    // The third key is Ctrl+Z with Shift, which must answer as Redo or not at all, never as Undo.
    const auto edit_commands = [] {
        update_menu_items();
        return std::vector<int16_t>{check_menu_hotkeys(26), check_menu_hotkeys(25), check_menu_hotkeys(edit_key(26, 2))};
    };
    UndoStep step;
    step.records.push_back({[](const std::vector<uint8_t>&) {}, {0}, {1}});
    undo_history.record(std::move(step));
    EXPECT_EQ(edit_commands(), (std::vector<int16_t>{0x0401, 0, 0})) << "Undo only";
    undo_history.undo();
    EXPECT_EQ(edit_commands(), (std::vector<int16_t>{0, 0x0402, 0x0402})) << "Redo only, also by Shift+Ctrl+Z";
    undo_history.clear();
    EXPECT_EQ(edit_commands(), (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(Commands, EachImageWindowEnablesItsCommands) {
    const std::vector<int16_t> always = {0x0101, 0x0102, 0x0109, 0x010A,
                                         0x010C, 0x010D, 0x0305, 0x0306};
    const struct {
        int window;
        std::vector<int16_t> adds;
    } cases[] = {
        {kImportWindow, {0x0202, 0x0301}},
        {kSourceWindow, {0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x010B, 0x0201, 0x0302, 0x0304}},
        {kOutputWindow, {0x0103, 0x0303}},
        {kUsageWindow, {}},
        {kMagnifyWindow, {}},
    };
    for (const auto& c : cases) {
        windowarray[c.window].flags |= WIN_OPEN;
        update_menu_items();
        std::vector<int16_t> expected = always;
        expected.insert(expected.end(), c.adds.begin(), c.adds.end());
        // available() reports in table order, so the added commands must be merged in: 0x0202,
        // appended after 0x0306, belongs before 0x0305.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(available(), expected) << "window " << c.window;
        windowarray[c.window].flags &= ~WIN_OPEN;
        update_menu_items();
        EXPECT_EQ(available(), always) << "window " << c.window << " closed again";
    }
}

TEST_F(Commands, NumbersOutsideTheTableDoNothing) {
    // Zero, a menu without an item, one past the end of each of the four menus, and a fifth menu.
    // The result is 1, where the print commands below give 0.
    for (int16_t number : {0, 0x0100, 0x010E, 0x0203, 0x0307, 0x0403, 0x0501}) {
        menunum = number;
        EXPECT_EQ(do_command(), 1) << std::hex << number;
    }
    menunum = 0;
}

TEST_F(Commands, ThePrintCommandsPrintTheirOwnWindows) {
    // Each window is closed: the message names the window the command prints.
    windowarray[kSourceWindow].title = "Source";
    support::ShownMessages messages;
    const struct {
        int16_t command;
        const char* message;
    } cases[] = {{0x0301, "There is no Import to print\n"},
                 {0x0302, "There is no Source to print\n"},
                 {0x0303, "There is no Output to print\n"}};
    for (const auto& c : cases) {
        menunum = c.command;
        EXPECT_EQ(do_command(), 0);
        EXPECT_EQ(messages.shown(), c.message) << std::hex << c.command;
    }
    windowarray[kSourceWindow].title = "";
    menunum = 0;
}

// The windows overlap, and each saves what lies under it when opened, earlier windows included.
// Closing the first one first would let the second put back pixels of a window already gone. At
// (180, 190), under all three, the pattern must return as (60 + 95) % 16 = 11.
TEST_F(Commands, ClosingAllWindowsGoesFrontToBack) {
    support::paint_test_pattern();
    Window windows[3]{};
    for (int i = 0; i < 3; ++i) {
        windows[i].title = "Overlap";
        windows[i].left = int16_t(100 + 40 * i);
        windows[i].top = int16_t(150 + 20 * i);
        windows[i].width = windows[i].height = 120;
        windows[i].flags = WIN_SAVE_UNDER | WIN_ACTIVATABLE;
        ASSERT_EQ(open_window(&windows[i]), 0);
    }
    close_all_windows();
    // The window list is a ring through FirstWindow, so it is empty when FirstWindow points to
    // itself.
    EXPECT_EQ(FirstWindow.next, &FirstWindow);
    for (const Window& w : windows) EXPECT_FALSE(w.flags & WIN_OPEN);
    // Each window put back what it covered: the screen is the pattern again.
    for (int y = 0; y <= screenR.Ymax; ++y)
        for (int x = 0; x <= screenR.Xmax; ++x)
            ASSERT_EQ(support::screen_pixel(x, y), (x / 3 + y / 2) % 16) << x << "," << y;
}

using CommandsDeathTest = Commands;

// EXPECT_EXIT runs quit_program in a child process, so the test program survives, and matches the
// text against the child's stderr.
TEST_F(CommandsDeathTest, QuitEndsWithTheExitLineAndTheKitsErrorClass) {
    EXPECT_EXIT(quit_program(), ::testing::ExitedWithCode(0), "\nEnd of Tessivar Stitch Editor\n");
}

}  // namespace
