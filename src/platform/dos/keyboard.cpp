/*
 * Delivers key presses as PC codes, the scan code in the high byte and the character in the low
 * one, or -1 when no key came. ReadKey takes them from ncurses while the text screen is open,
 * otherwise as single bytes from standard input; both ways meet in CharacterKey.
 */
#include "platform/dos/keyboard.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>

// Must come before the curses header, which declares get_wch and the wide types only when this is
// set.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/dos/cp437.h"
#include "platform/dos/text_screen.h"

namespace dos {
namespace {
// Scan codes of the character keys of a US keyboard.
uint8_t CharacterScanCode(uint8_t ch) {
    static const char* const rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "\\zxcvbnm,./"};
    // Code of each row's first key; the others count up from it, so 'e' is 0x10 + 2 = 0x12.
    static const uint8_t firstCode[] = {0x02, 0x10, 0x1E, 0x2B};
    if (ch == ' ') return 0x39;
    if (ch == '\t') return 0x0F;
    if (ch == '\b' || ch == 0x7F) return 0x0E;
    if (ch == '\r' || ch == '\n') return 0x1C;
    if (ch == 0x1B) return 0x01;
    const char lower = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : static_cast<char>(ch);
    // strchr also finds the terminator, hence the test of lower for character 0. Characters in no
    // row, such as '!', end with scan code 0.
    for (int r = 0; r < 4; ++r)
        if (const char* at = std::strchr(rows[r], lower); at && lower)
            return static_cast<uint8_t>(firstCode[r] + (at - rows[r]));
    return 0;
}

uint16_t CharacterKey(uint8_t ch) {
    if (ch == '\n') ch = '\r';
    if (ch == 0x7F) ch = '\b';
    return static_cast<uint16_t>(CharacterScanCode(ch) << 8 | ch);
}

// -1 for terminal keys the PC keyboard has no code for.
int32_t ExtendedKey(wint_t key) {
    switch (key) {
    case KEY_UP: return kKeyUp;
    case KEY_DOWN: return kKeyDown;
    case KEY_LEFT: return kKeyLeft;
    case KEY_RIGHT: return kKeyRight;
    case KEY_HOME: return kKeyHome;
    case KEY_END: return kKeyEnd;
    case KEY_PPAGE: return kKeyPgUp;
    case KEY_NPAGE: return kKeyPgDn;
    case KEY_IC: return 0x5200;
    case KEY_DC: return 0x5300;
    case KEY_ENTER: return kKeyEnter;
    case KEY_BACKSPACE: return 0x0E08;
    default:
        // F1 gives 0x3B00, F10 0x4400.
        if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10)))
            return static_cast<int32_t>((0x3B + (key - KEY_F(1))) << 8);
        return -1;
    }
}

int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int32_t ReadTerminalKey(int32_t timeoutMs) {
    // Fixed once, so that ignored keys cannot stretch the wait.
    const int64_t deadline = NowMs() + timeoutMs;
    ShowTextScreen();
    for (;;) {
        timeout(timeoutMs < 0 ? -1 : timeoutMs);
        wint_t key;
        const int kind = get_wch(&key);
        if (kind == ERR) return -1;
        if (kind == KEY_CODE_YES) {
            // ExtendedKey has no code for a resize, so the loop goes on waiting after the redraw.
            if (key == KEY_RESIZE) ShowTextScreen();
            if (const int32_t code = ExtendedKey(key); code >= 0) return code;
        } else {
            const int ch = UnicodeToCp437(key);
            // ASCII gets its scan code, 'a' becoming 0x1E61; other code-page characters return
            // with a zero high byte.
            if (key < 0x80) return CharacterKey(static_cast<uint8_t>(key));
            if (ch >= 0) return ch;
        }
        // An ignored key: keep waiting for what is left of the time.
        if (timeoutMs >= 0) {
            timeoutMs = static_cast<int32_t>(deadline - NowMs());
            if (timeoutMs <= 0) return -1;
        }
    }
}

int32_t ReadInputKey(int32_t timeoutMs) {
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, timeoutMs) <= 0) return -1;
    uint8_t ch;
    // At end of input read returns 0, which gives -1 even when the timeout is negative.
    if (read(STDIN_FILENO, &ch, 1) != 1) return -1;
    return CharacterKey(ch);
}
}  // namespace

int32_t ReadKey(int32_t timeoutMs) {
    return TextScreenOpen() ? ReadTerminalKey(timeoutMs) : ReadInputKey(timeoutMs);
}
}  // namespace dos
