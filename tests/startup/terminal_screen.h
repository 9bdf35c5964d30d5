// A small terminal emulator for tests: runs a program on a pseudo-terminal
// of 80 x 25 cells, types keys into it and keeps the screen it draws (the
// escape sequences an xterm-like terminal description produces).
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "support/temp_dir.h"

// Runs a program on a pseudo-terminal and rebuilds the screen it draws, so that tests can check
// characters and colours by cell. PtyProgram forks the program, and ReadSome hands each chunk of
// output both to a raw log and to TerminalScreen::Feed, where a byte-wise state machine moves the
// cursor, changes the pen and fills cells. Nothing is read in the background: the screen advances
// only inside ReadUntil, WaitForText and WaitExit, so one of them must run before cells are
// checked.
struct TerminalCell {
    char32_t ch = U' ';
    int fg = -1, bg = -1;  // -1: the terminal's default
    bool bold = false, reverse = false;
};

// Parser state lives in members, so an escape sequence or a UTF-8 character may be split between
// two Feed calls. Positions are zero-based here, while the cursor sequences count from one.
class TerminalScreen {
public:
    static constexpr int kCols = 80, kRows = 25;

    TerminalScreen() : cells_(kRows, std::vector<TerminalCell>(kCols)) {}

    // The cast to unsigned matters where char is signed: UTF-8 bytes would otherwise be negative
    // and fail the range tests in FeedByte.
    void Feed(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) FeedByte(static_cast<unsigned char>(data[i]));
    }

    // Takes the column first although the grid is indexed by row first. There is no range check:
    // the column must be 0 to 79 and the row 0 to 24.
    const TerminalCell& Cell(int col, int row) const { return cells_[row][col]; }

    // The row's characters as UTF-8.
    std::string Row(int row) const {
        std::string text;
        for (const TerminalCell& cell : cells_[row]) AppendUtf8(text, cell.ch);
        return text;
    }
    // Counts cells, not bytes: three box-drawing characters are a count of 3 but nine bytes of
    // UTF-8. Stops at the right edge, so the result may be shorter than asked.
    std::string Text(int col, int row, int count) const {
        std::string text;
        for (int c = col; c < col + count && c < kCols; ++c) AppendUtf8(text, cells_[row][c].ch);
        return text;
    }
    // Looks at one row at a time, so text that runs over a line end is not found.
    bool Shows(const std::string& text) const {
        for (int row = 0; row < kRows; ++row)
            if (Row(row).find(text) != std::string::npos) return true;
        return false;
    }

private:
    static void AppendUtf8(std::string& out, char32_t ch) {
        if (ch < 0x80) {
            out += static_cast<char>(ch);
        } else if (ch < 0x800) {
            out += static_cast<char>(0xC0 | (ch >> 6));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        } else {
            // Three-byte form: U+2554, a box corner, becomes E2 95 94.
            out += static_cast<char>(0xE0 | (ch >> 12));
            out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }

    void FeedByte(unsigned char b) {
        switch (state_) {
        case State::Text: break;
        case State::Escape: return Escape(b);
        case State::Csi:
            // A byte from 0x40 to 0x7E ends the sequence and names the command; those before it
            // are collected as parameters.
            if (b >= 0x40 && b <= 0x7E) {
                state_ = State::Text;
                Csi(static_cast<char>(b));
            } else {
                params_ += static_cast<char>(b);
            }
            return;
        // Swallows the one byte that names the character set, as the "B" in ESC ( B, which would
        // otherwise be printed.
        case State::Charset: state_ = State::Text; return;
        case State::Osc:
            if (b == 0x07) state_ = State::Text;
            // A title string may also end with ESC and a backslash: the ESC leads to Escape, which
            // ignores the backslash and returns to plain text.
            if (b == 0x1B) state_ = State::Escape;
            return;
        }
        // Each continuation byte adds six bits. For E2 95 94 the value grows from 0x2 to 0x95 to
        // 0x2554, and only then is one cell written.
        if (utf8Left_ > 0 && (b & 0xC0) == 0x80) {
            utf8_ = utf8_ << 6 | (b & 0x3F);
            if (--utf8Left_ == 0) Put(utf8_);
            return;
        }
        // Another kind of byte in mid-character drops the unfinished character.
        utf8Left_ = 0;
        if (b == 0x1B) { state_ = State::Escape; return; }
        if (b == '\r') { col_ = 0; wrap_ = false; return; }
        if (b == '\n') { LineFeed(); return; }
        if (b == '\b') { if (col_ > 0) --col_; wrap_ = false; return; }
        // Tab stops are 8 columns apart: from column 10 the cursor goes to 16, and from 75 to 79
        // instead of 80.
        if (b == '\t') { col_ = std::min(kCols - 1, (col_ / 8 + 1) * 8); return; }
        if (b < 0x20) return;
        if (b >= 0xF0) { utf8_ = b & 0x07; utf8Left_ = 3; return; }
        if (b >= 0xE0) { utf8_ = b & 0x0F; utf8Left_ = 2; return; }
        if (b >= 0xC0) { utf8_ = b & 0x1F; utf8Left_ = 1; return; }
        Put(b);
    }

    // Wrapping is delayed: a character in column 79 leaves the cursor there and sets wrap_, and
    // only the next character moves to a new line. Without the delay, filling the bottom right
    // corner of a page would scroll the whole screen up by a row.
    void Put(char32_t ch) {
        if (wrap_) {
            col_ = 0;
            LineFeed();
        }
        TerminalCell& cell = cells_[row_][col_];
        // Copies the pen's colours and attributes first; the character must be set after that or
        // the pen's blank would replace it.
        cell = pen_;
        cell.ch = ch;
        last_ = ch;
        if (col_ == kCols - 1)
            wrap_ = true;
        else
            ++col_;
    }

    // Scrolls only at the bottom margin. A cursor below the region moves down to the last row and
    // then stays there.
    void LineFeed() {
        wrap_ = false;
        if (row_ == bottom_) ScrollUp(top_, bottom_, 1);
        else if (row_ < kRows - 1) ++row_;
    }

    // Both ends are inclusive. Removing the top row first shifts the others up by one, so
    // inserting at "to" lands on the region's last line and puts the rows below it back in place;
    // the grid keeps its 25 rows.
    void ScrollUp(int from, int to, int n) {
        for (int i = 0; i < n; ++i) {
            cells_.erase(cells_.begin() + from);
            cells_.insert(cells_.begin() + to, std::vector<TerminalCell>(kCols, Blank()));
        }
    }
    void ScrollDown(int from, int to, int n) {
        for (int i = 0; i < n; ++i) {
            cells_.erase(cells_.begin() + to);
            cells_.insert(cells_.begin() + from, std::vector<TerminalCell>(kCols, Blank()));
        }
    }

    // Erased cells take the pen's background, as in xterm, so a page cleared while the pen is blue
    // reads as blue where nothing was written.
    TerminalCell Blank() const {
        TerminalCell blank;
        blank.bg = pen_.bg;
        return blank;
    }

    void Escape(unsigned char b) {
        // Set before the switch, so that the sequences with more bytes to come can override it and
        // the rest fall back to plain text.
        state_ = State::Text;
        switch (b) {
        case '[': state_ = State::Csi; params_.clear(); break;
        case ']': state_ = State::Osc; break;
        case '(': case ')': case '*': case '+': state_ = State::Charset; break;
        case '7': savedCol_ = col_; savedRow_ = row_; break;
        case '8': col_ = savedCol_; row_ = savedRow_; break;
        // Moves up one row, the reverse of a line feed: at the top margin the region scrolls down
        // instead.
        case 'M':
            if (row_ == top_) ScrollDown(top_, bottom_, 1);
            else if (row_ > 0) --row_;
            break;
        case 'D': LineFeed(); break;
        case 'E': col_ = 0; LineFeed(); break;
        default: break;  // keypad modes and the like
        }
    }

    // An omitted number becomes -1 so that callers can tell it from a given 0: "5;" gives 5 and
    // -1, and an empty string gives a single -1. A leading "?", ">" or "=" is removed from a copy,
    // which leaves params_ intact for the private-mode test in Csi.
    std::vector<int> Params() const {
        std::vector<int> values;
        std::string p = params_;
        if (!p.empty() && (p[0] == '?' || p[0] == '>' || p[0] == '=')) p.erase(0, 1);
        size_t at = 0;
        // "<=" lets an empty string or a trailing separator still yield its omitted item.
        while (at <= p.size()) {
            const size_t end = p.find_first_of(";:", at);
            const std::string item = p.substr(at, end == std::string::npos ? std::string::npos : end - at);
            values.push_back(item.empty() ? -1 : std::atoi(item.c_str()));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return values;
    }

    void Csi(char final) {
        const std::vector<int> p = Params();
        auto arg = [&](size_t i, int fallback) { return i < p.size() && p[i] >= 0 ? p[i] : fallback; };
        const bool privateMode = !params_.empty() && params_[0] == '?';
        wrap_ = false;
        switch (final) {
        case 'H': case 'f':
            // "5;10H" goes to row 4, column 9; a bare "H" falls back on 1 and 1 and goes to the
            // top left corner.
            row_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1);
            col_ = std::clamp(arg(1, 1) - 1, 0, kCols - 1);
            break;
        case 'A': row_ = std::max(0, row_ - arg(0, 1)); break;
        case 'B': row_ = std::min(kRows - 1, row_ + arg(0, 1)); break;
        case 'C': col_ = std::min(kCols - 1, col_ + arg(0, 1)); break;
        case 'D': col_ = std::max(0, col_ - arg(0, 1)); break;
        case 'G': case '`': col_ = std::clamp(arg(0, 1) - 1, 0, kCols - 1); break;
        case 'd': row_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1); break;
        case 'J': {
            const int mode = arg(0, 0);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) {
                    const bool after = r > row_ || (r == row_ && c >= col_);
                    if (mode == 2 || mode == 3 || (mode == 0 && after) || (mode == 1 && !after)) cells_[r][c] = Blank();
                }
            break;
        }
        case 'K': {
            const int mode = arg(0, 0);
            for (int c = 0; c < kCols; ++c)
                if (mode == 2 || (mode == 0 && c >= col_) || (mode == 1 && c <= col_)) cells_[row_][c] = Blank();
            break;
        }
        case 'X':
            for (int c = col_; c < std::min(kCols, col_ + arg(0, 1)); ++c) cells_[row_][c] = Blank();
            break;
        case 'b':
            // Repeats the last character through Put, so long ruled lines wrap and take the pen
            // just as typed-out ones would.
            for (int i = 0; i < arg(0, 1); ++i) Put(last_);
            break;
        case '@': {
            auto& line = cells_[row_];
            for (int i = 0; i < arg(0, 1); ++i) {
                // One cell goes in and one drops off the right end, which keeps the row at 80
                // cells, as the indexing elsewhere requires.
                line.insert(line.begin() + col_, Blank());
                line.pop_back();
            }
            break;
        }
        case 'P': {
            auto& line = cells_[row_];
            for (int i = 0; i < arg(0, 1); ++i) {
                line.erase(line.begin() + col_);
                line.push_back(Blank());
            }
            break;
        }
        case 'L': ScrollDown(row_, bottom_, arg(0, 1)); break;
        case 'M': ScrollUp(row_, bottom_, arg(0, 1)); break;
        case 'S': ScrollUp(top_, bottom_, arg(0, 1)); break;
        case 'T': ScrollDown(top_, bottom_, arg(0, 1)); break;
        case 'r':
            // With "?" the same letter is a different command and must leave the margins alone.
            // "5;23r" sets rows 4 to 22; the lower margin is clamped to no less than the upper, so
            // the region is never inverted.
            if (!privateMode) {
                top_ = std::clamp(arg(0, 1) - 1, 0, kRows - 1);
                bottom_ = std::clamp(arg(1, kRows) - 1, top_, kRows - 1);
                row_ = col_ = 0;
            }
            break;
        case 'm': Sgr(p); break;
        default: break;
        }
    }

    // Works through the list from left to right: "0;37;44" resets the pen, then sets foreground 7
    // and background 4. The bright ranges map to 8 to 15, so 90 gives 8.
    void Sgr(const std::vector<int>& p) {
        for (size_t i = 0; i < p.size(); ++i) {
            // A bare "m" arrives as a single -1 and counts as 0, a full reset.
            const int v = p[i] < 0 ? 0 : p[i];
            if (v == 0) pen_ = TerminalCell();
            else if (v == 1) pen_.bold = true;
            else if (v == 22) pen_.bold = false;
            else if (v == 7) pen_.reverse = true;
            else if (v == 27) pen_.reverse = false;
            else if (v >= 30 && v <= 37) pen_.fg = v - 30;
            else if (v == 39) pen_.fg = -1;
            else if (v >= 40 && v <= 47) pen_.bg = v - 40;
            else if (v == 49) pen_.bg = -1;
            else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
            else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
            else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
                (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
                // Skips the 5 and the colour number, which would otherwise be read as attributes
                // of their own.
                i += 2;
            }
        }
    }

    enum class State { Text, Escape, Csi, Charset, Osc } state_ = State::Text;
    std::vector<std::vector<TerminalCell>> cells_;
    TerminalCell pen_;
    std::string params_;
    int col_ = 0, row_ = 0, savedCol_ = 0, savedRow_ = 0;
    // Scroll margins, zero-based and both inclusive; the whole screen until an "r" sequence
    // narrows them.
    int top_ = 0, bottom_ = kRows - 1;
    bool wrap_ = false;
    char32_t last_ = U' ';
    char32_t utf8_ = 0;
    int utf8Left_ = 0;
};

// A program running on a pseudo-terminal.
class PtyProgram {
public:
    // Runs argv with the environment changes applied (value null: unset),
    // with a settings directory of its own unless env names one.
    PtyProgram(std::vector<std::string> argv, std::vector<std::pair<std::string, const char*>> env) {
        winsize size{};
        size.ws_col = TerminalScreen::kCols;
        size.ws_row = TerminalScreen::kRows;
        // The size is passed in here so that the program finds 80 x 25 cells from its very first
        // query.
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", "xterm", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
            // Applied after the defaults above, so an entry in env can replace TERM, the locale or
            // the settings directory.
            for (const auto& [name, value] : env) {
                if (value) setenv(name.c_str(), value, 1);
                else unsetenv(name.c_str());
            }
            std::vector<char*> args;
            for (std::string& a : argv) args.push_back(a.data());
            // execv needs a null pointer at the end of the list. It does no PATH search, so
            // argv[0] must be a usable path.
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only if execv failed. _exit leaves without running the exit handlers and
            // stream flushes inherited from the test process.
            _exit(127);
        }
    }
    // The wait after the kill reaps the child, which would otherwise remain as a zombie. exited_
    // guards against signalling a process id that WaitExit has already reaped and the system may
    // have given out again.
    ~PtyProgram() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    bool Started() const { return pid_ > 0; }
    const TerminalScreen& Screen() const { return screen_; }
    const std::string& Output() const { return output_; }

    // A failed assertion here returns from Type only; the calling test goes on to its next line.
    void Type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads output until done() holds or seconds pass, then until the
    // program has drawn nothing for a moment (a screen update comes in
    // pieces); false on time-out.
    bool ReadUntil(const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            // A closed terminal brings no more output, so the wait ends at once instead of running
            // to its deadline.
            if (!ReadSome(static_cast<int>(left.count()))) return done();
        }
        // Stops after 150 ms without output or when the terminal closes, so checks that follow do
        // not see a half-drawn page.
        while (ReadSome(kQuietMs) && lastReadGot_) {
        }
        return true;
    }
    bool WaitForText(const std::string& text, double seconds = 10) {
        return ReadUntil([&] { return screen_.Shows(text); }, seconds);
    }

    // The exit status, or -1 when the program did not end in time.
    int WaitExit(double seconds) {
        // Keeps emptying the terminal while the program shuts down; with its output unread, the
        // program could block on a full buffer and never exit.
        ReadUntil([] { return false; }, seconds);  // reads until the terminal closes
        // A fresh deadline for the exit itself, so the call may take up to about twice the given
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            usleep(10000);
        }
        exited_ = true;
        // Death by a signal is kept apart from an ordinary status: signal 9 gives 137, while a
        // program that exits with 9 gives 9.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    support::TempDir config_;

    // false when the terminal was closed (the program ended).
    bool ReadSome(int timeoutMs) {
        pollfd fd = {master_, POLLIN, 0};
        lastReadGot_ = false;
        // Waits 200 ms at most, so ReadUntil gets back to its condition and deadline regularly.
        // Running out of time returns true, as the terminal is still open; lastReadGot_ tells the
        // two apart.
        if (poll(&fd, 1, std::min(timeoutMs, 200)) <= 0) return true;
        lastReadGot_ = true;
        char buffer[4096];
        const ssize_t got = read(master_, buffer, sizeof buffer);
        // On Linux, reading the master side fails with an error once the program's side is closed,
        // so an error counts as the end just as 0 does.
        if (got <= 0) return false;
        output_.append(buffer, static_cast<size_t>(got));
        screen_.Feed(buffer, static_cast<size_t>(got));
        return true;
    }

    // Must stay below the 200 ms cap in ReadSome, or the quiet time would be cut short.
    static constexpr int kQuietMs = 150;
    bool lastReadGot_ = false;
    pid_t pid_ = -1;
    int master_ = -1;
    bool exited_ = false;
    TerminalScreen screen_;
    std::string output_;
};
