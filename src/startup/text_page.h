// The text-page primitives of the start-up pages, on the 80 x 25 text screen.
// Attributes are 16-bit words with the attribute byte in the high byte
// (0x1700: light grey on blue).
#pragma once
#include <cstdint>

extern int16_t tx_attr_val;   // normal text
extern int16_t tx_hilite_val; // the current choice of a list
extern int16_t tx_title_val;  // titles and keys
extern int16_t GrQLines;      // text rows

// Chooses the three attributes from the kind of text screen.
void tx_set_attributes();
void tx_xy(int col, int row);
void tx_chout(char ch);
void bprint(const char* str);
// Blanks col1..col2 of row in attr, so that text written there shows in it.
void tx_attr(int16_t attr, int col1, int row, int col2);
// Scrolls the window up (up true) or down by lines, filling with tx_attr_val;
// 0 lines clears it.
void tx_scroll(bool up, int col1, int row1, int col2, int row2, int lines);
// str centred on the 80 columns of row, in the title attribute.
void ttitle(const char* str, int row);
// A double-line box.
void tframe(int left, int top, int right, int bottom);
// A double bar across a box at row, between tees.
void th_bar(int left, int row, int right);
bool tx_mono_disp();
// The clock tick count, about 18.2 ticks a second.
uint32_t time55();
// Clears the text screen unless status is 1, gives the terminal back, prints
// "\n" and text, and ends the process with status.
[[noreturn]] void t_quit(int status, const char* text);
void ClearTx();
