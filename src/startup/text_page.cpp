/*
 * The start-up pages draw through these thin calls onto the dos text-screen functions. Text is
 * written teletype-style at the cursor and shows in the colours its cells already have, so a
 * colour is laid down first with tx_attr or tx_scroll. The three attribute variables are shared by
 * the pages and are to be set by tx_set_attributes before drawing. t_quit is the way out: it hands
 * the terminal back before it prints.
 */
#include "startup/text_page.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/clock.h"
#include "platform/dos/text_screen.h"
#include "platform/graphics/grafix.h"

int16_t tx_attr_val = 0x1700;
int16_t tx_hilite_val = 0x7000;
int16_t tx_title_val = 0x1F00;
int16_t GrQLines = dos::kTextRows;

namespace {
// 0x1700 gives 0x17; the low byte is dropped.
uint8_t AttributeByte(int16_t attr) { return static_cast<uint8_t>(static_cast<uint16_t>(attr) >> 8); }
}  // namespace

void tx_set_attributes() {
    const bool mono = tx_mono_disp();
    tx_attr_val = mono ? 0x0700 : 0x1700;
    tx_hilite_val = 0x7000;
    tx_title_val = mono ? 0x0F00 : 0x1F00;
}

void tx_xy(int col, int row) { dos::SetCursor(col, row); }

void tx_chout(char ch) { dos::Teletype(static_cast<uint8_t>(ch)); }

void bprint(const char* str) {
    while (*str) tx_chout(*str++);
}

void tx_attr(int16_t attr, int col1, int row, int col2) {
    dos::ScrollWindow(0, AttributeByte(attr), col1, row, col2, row);
}

void tx_scroll(bool up, int col1, int row1, int col2, int row2, int lines) {
    dos::ScrollWindow(up ? lines : -lines, AttributeByte(tx_attr_val), col1, row1, col2, row2);
}

void ttitle(const char* str, int row) {
    // Cut to the row (the last column would make teletype output scroll).
    const int length = std::min(static_cast<int>(std::strlen(str)), dos::kTextColumns - 1);
    // A title of 23 characters starts at (80 - 23) / 2 = 28 and ends in column 50.
    const int col = (dos::kTextColumns - length) / 2;
    tx_attr(tx_title_val, col, row, col + length - 1);
    tx_xy(col, row);
    for (int i = 0; i < length; ++i) tx_chout(str[i]);
}

void tframe(int left, int top, int right, int bottom) {
    for (int col = left + 1; col < right; ++col) {
        tx_xy(col, top);
        tx_chout('\xCD');
        tx_xy(col, bottom);
        tx_chout('\xCD');
    }
    for (int row = top + 1; row < bottom; ++row) {
        tx_xy(left, row);
        tx_chout('\xBA');
        tx_xy(right, row);
        tx_chout('\xBA');
    }
    tx_xy(left, top);
    tx_chout('\xC9');
    tx_xy(right, top);
    tx_chout('\xBB');
    tx_xy(left, bottom);
    tx_chout('\xC8');
    tx_xy(right, bottom);
    tx_chout('\xBC');
}

void th_bar(int left, int row, int right) {
    tx_xy(left, row);
    tx_chout('\xCC');
    // Teletype output moves the cursor on, so one tx_xy is enough for the whole bar, unlike the
    // sides of a box.
    for (int col = left + 1; col < right; ++col) tx_chout('\xCD');
    tx_chout('\xB9');
}

bool tx_mono_disp() { return dos::MonochromeTextScreen(); }

uint32_t time55() { return dos::ClockTicks(); }

void t_quit(int status, const char* text) {
    if (status != 1) ClearTx();
    dos::CloseTextScreen();
    std::printf("\n%s", text);
    std::fflush(stdout);
    std::exit(status);
}

void ClearTx() { ClearText(); }
