/*
 * Keeps the text page in a static cell array with a cursor, both usable whether or not a terminal
 * is open. Output and scrolling change only this memory, apart from the beep, and ShowTextScreen
 * then copies the whole page to the terminal through curses. OpenTextScreen switches locale and
 * terminal modes for that, and CloseTextScreen puts them back.
 */
#include "platform/dos/text_screen.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <unistd.h>

// Must come before the curses header, which declares the wide-character calls used below only when
// it is set.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/dos/cp437.h"

namespace dos {
namespace {
TextCell cells[kTextRows][kTextColumns];
int cursorCol = 0, cursorRow = 0;

SCREEN* terminal = nullptr;
std::string savedLocale;
// Colour pairs are made on demand, one per foreground/background pair in use.
short pairOf[8][8];
// Pairs are numbered from 1, so a 0 in pairOf means that the pair has not been made yet.
short pairsMade = 0;

// The PC's colour order (blue 1, red 4) against the terminal's (red 1, blue 4).
constexpr short kTerminalColor[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                     COLOR_RED, COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Blanks the page at program start; zeroed cells would hold attribute 0, black on black.
struct CellInit {
    CellInit() { ClearTextScreen(); }
} cellInit;

bool Inside(int col, int row) {
    return col >= 0 && col < kTextColumns && row >= 0 && row < kTextRows;
}

// Splits an attribute into curses terms: 0x1F gives foreground 7, background 1 and the bold bit,
// so bright white on blue. Bit 7 is ignored.
void ScreenLook(uint8_t attr, attr_t& look, short& pair) {
    const int fg = attr & 0x07, bg = (attr >> 4) & 0x07;
    look = (attr & 0x08) ? A_BOLD : A_NORMAL;
    pair = 0;
    if (!has_colors()) {
        // Without colours a non-black background becomes reverse video, so a highlight such as
        // 0x70 still stands out.
        if (bg != 0) look |= A_REVERSE;
        return;
    }
    // Pair numbers must stay below COLOR_PAIRS; once they run out, a new combination falls back to
    // pair 0.
    if (pairOf[fg][bg] == 0 && pairsMade + 1 < COLOR_PAIRS) {
        ++pairsMade;
        init_pair(pairsMade, kTerminalColor[fg], kTerminalColor[bg]);
        pairOf[fg][bg] = pairsMade;
    }
    pair = pairOf[fg][bg];
}

bool Utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}
}  // namespace

bool OpenTextScreen() {
    if (terminal) return true;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the string that old points to.
    savedLocale = old ? old : "C";
    // The frame and arrow characters need a Unicode locale.
    if (!std::setlocale(LC_CTYPE, "") || !Utf8Locale()) std::setlocale(LC_CTYPE, "C.UTF-8");
    terminal = newterm(nullptr, stdout, stdin);
    if (!terminal) {
        std::setlocale(LC_CTYPE, savedLocale.c_str());
        return false;
    }
    set_term(terminal);
    // A terminal that cannot place the cursor cannot show a page.
    const char* placeCursor = tigetstr(const_cast<char*>("cup"));
    // tigetstr returns null for a missing capability and -1 for a name that is not a string
    // capability.
    if (!placeCursor || placeCursor == reinterpret_cast<char*>(-1)) {
        CloseTextScreen();
        return false;
    }
    // Raw mode delivers Ctrl+C and the like as keys instead of signals, and nonl keeps Enter (CR)
    // apart from Ctrl+J (LF).
    raw();
    noecho();
    nonl();
    set_escdelay(25);
    keypad(stdscr, TRUE);
    // Cursor keys as terminals send them in either cursor mode, whatever the
    // terminal description says, so that none of them reads as Esc.
    const struct {
        const char* sequence;
        int key;
    } keys[] = {{"\033[A", KEY_UP},   {"\033OA", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
                {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT}, {"\033[D", KEY_LEFT},  {"\033OD", KEY_LEFT},
                {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME},  {"\033[1~", KEY_HOME}, {"\033[F", KEY_END},
                {"\033OF", KEY_END},  {"\033[4~", KEY_END},  {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}};
    for (const auto& k : keys) define_key(k.sequence, k.key);
    if (has_colors()) start_color();
    // Pairs belong to the terminal just opened, so numbers left from an earlier opening must not
    // be reused.
    std::memset(pairOf, 0, sizeof pairOf);
    pairsMade = 0;
    clear();
    ShowTextScreen();
    return true;
}

void CloseTextScreen() {
    if (!terminal) return;
    // endwin restores the terminal's modes while the screen still exists; delscreen then frees it.
    endwin();
    delscreen(terminal);
    terminal = nullptr;
    std::setlocale(LC_CTYPE, savedLocale.c_str());
}

bool TextScreenOpen() { return terminal != nullptr; }

bool MonochromeTextScreen() { return terminal && !has_colors(); }

void ShowTextScreen() {
    if (!terminal) return;
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < kTextColumns; ++col) {
            const TextCell cell = cells[row][col];
            attr_t look;
            short pair;
            ScreenLook(cell.attr, look, pair);
            const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.ch)), 0};
            cchar_t shown;
            setcchar(&shown, text, look, pair, nullptr);
            mvadd_wch(row, col, &shown);  // the last cell of the screen reports ERR but is drawn
        }
    }
    move(cursorRow, cursorCol);
    refresh();
}

void SetCursor(int col, int row) {
    // Keeps the cursor inside the page, which Teletype relies on when it indexes cells.
    cursorCol = std::clamp(col, 0, kTextColumns - 1);
    cursorRow = std::clamp(row, 0, kTextRows - 1);
}


void Teletype(uint8_t ch) {
    switch (ch) {
    case '\a':
        if (terminal) beep();
        return;
    case '\b':
        if (cursorCol > 0) --cursorCol;
        return;
    case '\r':
        cursorCol = 0;
        return;
    case '\n':
        // LF keeps the column; reaching the left edge of the next row takes a CR as well.
        ++cursorRow;
        break;
    default:
        cells[cursorRow][cursorCol].ch = ch;
        if (++cursorCol == kTextColumns) {
            cursorCol = 0;
            ++cursorRow;
        }
        break;
    }
    // The row can be one past the end only up to here. The page moves up one row, and the new
    // bottom row takes the attribute its first cell had.
    if (cursorRow == kTextRows) {
        ScrollWindow(1, cells[kTextRows - 1][0].attr, 0, 0, kTextColumns - 1, kTextRows - 1);
        cursorRow = kTextRows - 1;
    }
}

void ScrollWindow(int lines, uint8_t attr, int col1, int row1, int col2, int row2) {
    col1 = std::max(col1, 0);
    row1 = std::max(row1, 0);
    col2 = std::min(col2, kTextColumns - 1);
    row2 = std::min(row2, kTextRows - 1);
    if (col1 > col2 || row1 > row2) return;
    const int height = row2 - row1 + 1;
    // A count of the window's height or more, in either direction, clears the window: no row then
    // finds a source inside it.
    if (lines == 0 || lines >= height || -lines >= height) lines = height;
    const TextCell blank = {' ', attr};
    if (lines > 0) {
        for (int row = row1; row <= row2; ++row)
            for (int col = col1; col <= col2; ++col)
                cells[row][col] = row + lines <= row2 ? cells[row + lines][col] : blank;
    } else {
        // Runs bottom up for the same reason; lines is negative here, so with -1 row 24 takes row
        // 23.
        for (int row = row2; row >= row1; --row)
            for (int col = col1; col <= col2; ++col)
                cells[row][col] = row + lines >= row1 ? cells[row + lines][col] : blank;
    }
}

void ClearTextScreen() {
    ScrollWindow(0, kPlainAttribute, 0, 0, kTextColumns - 1, kTextRows - 1);
    SetCursor(0, 0);
}

TextCell CellAt(int col, int row) {
    return Inside(col, row) ? cells[row][col] : TextCell{' ', kPlainAttribute};
}
}  // namespace dos
