// The text screen's cells: teletype output, attributes and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/cp437.h"
#include "platform/dos/text_screen.h"

namespace {
// Writes to the text screen through teletype output and window scrolling, then reads single cells
// back to check characters and attributes. Print sends a string one byte at a time from the cursor
// set before it, and RowText collects part of a row for comparison. The screen is shared by the
// tests, so those that use it clear it first. The last test checks the character tables and needs
// no screen.
std::string RowText(int row, int from, int count) {
    std::string text;
    for (int col = from; col < from + count; ++col) text += static_cast<char>(dos::CellAt(col, row).ch);
    return text;
}

void Print(const char* text) {
    while (*text) dos::Teletype(static_cast<uint8_t>(*text++));
}

TEST(TextScreen, TeletypeKeepsTheCellsAttribute) {
    dos::ClearTextScreen();
    // Scrolling by 0 lines blanks the window and gives it the attribute, here columns 10 to 14 of
    // row 3, both ends included.
    dos::ScrollWindow(0, 0x1F, 10, 3, 14, 3);
    dos::SetCursor(8, 3);
    Print("abcdefgh");
    EXPECT_EQ(RowText(3, 8, 8), "abcdefgh");
    EXPECT_EQ(dos::CellAt(9, 3).attr, 0x07);
    EXPECT_EQ(dos::CellAt(10, 3).attr, 0x1F);
    EXPECT_EQ(dos::CellAt(14, 3).attr, 0x1F);
    EXPECT_EQ(dos::CellAt(15, 3).attr, 0x07);
    // The second backspace stops at column 0, so Y replaces X and leaves the cursor in column 1,
    // where Z lands a row lower.
    Print("\rX\b\bY\nZ");
    EXPECT_EQ(RowText(3, 0, 1), "Y");
    EXPECT_EQ(dos::CellAt(1, 4).ch, 'Z');  // line feed keeps the column
}

TEST(TextScreen, WrapsAndScrollsAtTheEnd) {
    dos::ClearTextScreen();
    dos::SetCursor(0, 0);
    Print("top");
    // x and y fill columns 78 and 79; the wrap from the last row scrolls the screen, which lifts
    // "xy" one row before z is written.
    dos::SetCursor(78, dos::kTextRows - 1);
    Print("xyz");
    EXPECT_EQ(RowText(dos::kTextRows - 2, 78, 2), "xy");
    EXPECT_EQ(dos::CellAt(0, dos::kTextRows - 1).ch, 'z');
    EXPECT_EQ(RowText(0, 0, 3), "   ");  // "top" scrolled away
}

TEST(TextScreen, ScrollsAWindowUpAndDown) {
    dos::ClearTextScreen();
    for (int row = 0; row < 4; ++row) {
        dos::SetCursor(0, row);
        dos::Teletype(static_cast<uint8_t>('0' + row));
        dos::Teletype(static_cast<uint8_t>('0' + row));
    }
    dos::ScrollWindow(1, 0x17, 1, 0, 1, 3);  // only column 1 moves
    EXPECT_EQ(RowText(0, 0, 2), "01");
    EXPECT_EQ(RowText(3, 0, 2), "3 ");
    EXPECT_EQ(dos::CellAt(1, 3).attr, 0x17);
    // A negative count scrolls down: the '0' of row 0 moves to row 2, and rows 0 and 1 are blanked
    // with the new attribute.
    dos::ScrollWindow(-2, 0x70, 0, 0, 0, 3);
    EXPECT_EQ(RowText(0, 0, 1), " ");
    EXPECT_EQ(RowText(2, 0, 1), "0");
    EXPECT_EQ(dos::CellAt(0, 1).attr, 0x70);
    dos::ScrollWindow(0, 0x1F, 0, 0, 79, 24);
    EXPECT_EQ(RowText(2, 0, 2), "  ");
    EXPECT_EQ(dos::CellAt(79, 24).attr, 0x1F);
}

TEST(TextScreen, FrameAndArrowCharactersShowAsUnicode) {
    EXPECT_EQ(dos::Cp437ToUnicode(0xC9), U'╔');
    EXPECT_EQ(dos::Cp437ToUnicode(0xBC), U'╝');
    EXPECT_EQ(dos::Cp437ToUnicode(0xCC), U'╠');
    EXPECT_EQ(dos::Cp437ToUnicode(0x18), U'↑');
    EXPECT_EQ(dos::Cp437ToUnicode(0x1A), U'→');
    EXPECT_EQ(dos::Cp437ToUnicode(0x11), U'◄');
    EXPECT_EQ(dos::Cp437ToUnicode(0xD9), U'┘');
    EXPECT_EQ(dos::Cp437ToUnicode('A'), U'A');
    // The round trip holds just if no two codes from 1 to 255 share a Unicode character.
    for (int ch = 1; ch < 256; ++ch) EXPECT_EQ(dos::UnicodeToCp437(dos::Cp437ToUnicode(static_cast<uint8_t>(ch))), ch);
}
}  // namespace
