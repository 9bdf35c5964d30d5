// The PC's 80 x 25 text screen as the BIOS video services present it: cells of
// a code-page-437 character and an attribute byte (background in the high
// nibble, foreground in the low one), a cursor, teletype output and window
// scrolling. The cells live here; while the screen is open they are shown on
// the terminal the program was started from (ncurses), attributes as colours.
#pragma once
#include <cstdint>

namespace dos {
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr uint8_t kPlainAttribute = 0x07;

struct TextCell {
    uint8_t ch;
    uint8_t attr;
};

// Takes over the terminal; false (nothing changed) when standard input or
// output is not a terminal or the terminal cannot be driven.
bool OpenTextScreen();
// Gives the terminal back in its normal state.
void CloseTextScreen();
bool TextScreenOpen();
// A monochrome text screen: the terminal shows no colours.
bool MonochromeTextScreen();
// Brings the terminal up to date with the cells and the cursor.
void ShowTextScreen();

void SetCursor(int col, int row);
// Teletype output: writes ch at the cursor in that cell's attribute and moves
// on, wrapping and scrolling at the screen's end; CR, LF, BS and BEL act.
void Teletype(uint8_t ch);
// Scrolls the window (col1, row1)-(col2, row2) up by lines (down when lines
// is negative), filling the freed rows with blanks in attr; 0 clears it.
void ScrollWindow(int lines, uint8_t attr, int col1, int row1, int col2, int row2);
// Blanks the whole screen in the plain attribute and homes the cursor.
void ClearTextScreen();
TextCell CellAt(int col, int row);
}  // namespace dos
