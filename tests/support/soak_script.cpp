#include "support/soak_script.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "toolkit/window.h"

namespace support::soak {
namespace {

// splitmix64: small, and the same numbers on every platform and library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
    bool chance(int percent) { return between(1, 100) <= percent; }
    template <typename T, size_t N>
    const T& pick(const std::array<T, N>& items) { return items[next() % N]; }

private:
    uint64_t state_;
};

// The places below are those of the 640 x 480 screen; on another they move
// with the dialogs (on_screen, below).
constexpr int kWidth = 640, kHeight = 480;
constexpr int kBarHeight = 10;  // the menu bar's rows; presses there open menus

// The bar's titles (left and right pixel) and how many items each menu has.
struct MenuPlace {
    int left, right, items;
};
constexpr std::array<MenuPlace, 4> kMenus = {{{2, 56, 13}, {64, 116, 2}, {124, 160, 6}, {168, 200, 2}}};
constexpr int kQuitMenu = 0, kQuitItem = 12;

// Rough boxes around the gadgets of the dialogs, requesters and questions,
// where they come up on this screen, and around the title bars near the top.
struct Box {
    int left, top, right, bottom;
    bool in_color_reduction = false;  // placed as that dialog is (on_screen, below)
};
constexpr std::array<Box, 31> kGadgets = {{
    {189, 320, 243, 330}, {256, 320, 310, 330}, {325, 320, 379, 330},  // file requester: ACCEPT, PARENT, CANCEL
    {212, 215, 310, 292}, {441, 219, 456, 229},                        // its list, its filter toggle
    {0, 240, 639, 270},                                                // a question's two answers
    {251, 262, 288, 270}, {339, 262, 394, 270}, {296, 274, 355, 282},  // Gridding: OK, Cancel, No Grid
    {270, 220, 312, 235}, {238, 244, 280, 259}, {362, 220, 404, 235}, {330, 244, 372, 259},  // its fields
    {32, 162, 91, 172, true}, {142, 162, 179, 172, true}, {190, 162, 245, 172, true},  // colour reduction:
    {53, 43, 235, 149, true},                                          // PREVIEW, OK, CANCEL, its grid
    {330, 363, 420, 395}, {433, 363, 553, 395},                        // output dialog: OK, Cancel
    {275, 162, 296, 345}, {20, 105, 225, 280}, {20, 308, 52, 324},     // its toggles
    {30, 368, 105, 388}, {146, 368, 221, 388}, {430, 70, 505, 90}, {346, 117, 421, 138},  // its fields
    {180, 274, 214, 288}, {405, 274, 470, 288}, {174, 217, 470, 265},  // symbol selection: OK, Cancel, table
    {0, 11, 639, 24},                                                  // title bars and close boxes
    {414, 400, 612, 414},                                              // colour mixing: + and -
}};

// Rows of buttons (the questions' answers, OK and Cancel of the dialogs, the
// requester's ACCEPT, PARENT and CANCEL, the mixing panel's + and -). A press
// swept along a row chooses the last button it passes, wherever the buttons
// sit on it.
struct ButtonRow {
    int y;
    bool in_color_reduction = false;
};
constexpr std::array<ButtonRow, 12> kButtonRows = {
    {{167, true}, {243}, {245}, {247}, {249}, {251}, {266}, {279}, {281}, {325}, {379}, {407}}};
// Close boxes where the windows come up, which is the same place on every
// screen, but for the usage report's (it waits for its own) at the right edge.
struct CloseBox {
    int x, y;
    bool from_right;  // x counted on the 640 x 480 screen from its right edge
};
constexpr std::array<CloseBox, 6> kCloseBoxes = {
    {{506, 17, true}, {4, 15, false}, {13, 15, false}, {164, 18, false}, {55, 86, false}, {24, 15, false}}};

// The main loop's hot keys, Quit's "q" left out.
constexpr std::string_view kHotKeys = "lLsSGcpmCagiIboMP";
// Undo and Redo.
constexpr std::array<std::string_view, 3> kEditKeys = {"ctrl+z", "ctrl+y", "ctrl+shift+z"};
// Keys the dialogs, requesters and scrolling take.
constexpr std::array<std::string_view, 44> kDialogKeys = {
    "Enter", "Enter", "Esc", "Esc", "c", "o", "n", "x", "y", "X", "Y", "f", "p", "s", "d", "P", "F", "Space",
    "Tab", "Up", "Down", "Left", "Right", "shift+Up", "shift+Down", "shift+Left", "shift+Right", "Home",
    "End", "PgUp", "PgDn", "Insert", "Delete", "Backspace", "0", "1", "2", "5", "9", "F1", "F10", "a", "g",
    "r"};
// Keys that choose a text field in one of the dialogs.
constexpr std::string_view kFieldKeys = "fxyXYsdp";
// What a user might type into a field, "q" and "#" excepted (a script reads
// " #" as a comment).
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kTextChars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.*?-_/~:; ()";

std::string point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// A place of the 640 x 480 screen on this one: dialogs, requesters and
// questions keep their size and centre themselves, so their gadgets move by
// half the difference in size. The rows just below the menu bar stay: windows
// hang their title bars there on every screen.
constexpr int kBelowTheBar = 30;
std::string on_screen(const Screen& screen, int x, int y) {
    const int row = y < kBelowTheBar ? y : std::max(kBarHeight, y + (screen.height - kHeight) / 2);
    return point(std::clamp(x + (screen.width - kWidth) / 2, 0, screen.width - 1), std::min(row, screen.height - 1));
}

// A place of the colour reduction dialog, laid out at the top left of
// screens up to 640 x 480 and in the middle of larger ones.
constexpr int kReductionLeft = 10, kReductionWidth = 244, kReductionHeight = 174;
std::string in_color_reduction(const Screen& screen, int x, int y) {
    if (screen.width > kWidth || screen.height > kHeight) {
        x += (screen.width - kReductionWidth) / 2 - kReductionLeft;
        y += (screen.height - kReductionHeight) / 2;
    }
    return point(std::clamp(x, 0, screen.width - 1), std::min(y, screen.height - 1));
}

// A press swept along row y across a width of the 640 x 480 screen (placed
// on this one by place), released at its other end.
using Place = std::string (*)(const Screen&, int, int);
std::string sweep_lines(const Screen& screen, int y, bool rightwards, uint64_t& events, Place place = on_screen,
                        int width = kWidth, int step = 24) {
    const int from = rightwards ? 0 : width - 1;
    if (!rightwards) step = -step;
    std::string lines = "move " + place(screen, from, y) + "\npress left\n";
    events += 2;
    for (int x = from + step; x >= 0 && x < width; x += step, ++events)
        lines += "move " + place(screen, x, y) + "\n";
    ++events;
    return lines + "release left\n";
}

// Rows a held press sweeps to reach the close box of a window near the top,
// wherever across the screen it lies.
constexpr int kCloseBoxRowTop = 13, kCloseBoxRowBottom = 21;
// A held press swept along such a row over the whole screen, in steps that
// land in every close box on its way.
std::string as_given(const Screen&, int x, int y) { return point(x, y); }
std::string sweep_close_boxes(const Screen& screen, int y, bool rightwards, uint64_t& events) {
    return sweep_lines(screen, y, rightwards, events, as_given, screen.width, kCloseBoxSize - 3);
}

class Generator {
public:
    Generator(uint64_t seed, const FileNames& files, const Screen& screen)
        : random_(seed), files_(files), screen_(screen) {}

    Script run(uint64_t events) {
        out_ = "wait 100\n";
        while (events_ < events) action();
        return {out_ + closing_lines(screen_), events_};
    }

private:
    void line(const std::string& text, uint64_t events = 1) {
        out_ += text;
        out_ += '\n';
        events_ += events;
    }
    void pause(int lo, int hi) { out_ += "wait " + std::to_string(random_.between(lo, hi)) + "\n"; }
    void key(std::string_view name) { line("key " + std::string(name)); }
    void type(const std::string& text) {
        if (!text.empty()) line("type " + text, text.size());
    }
    std::string at(int x, int y) const { return on_screen(screen_, x, y); }

    // Mostly on a gadget, or where dialogs, requesters and questions centre
    // themselves.
    std::string somewhere() {
        if (random_.chance(40)) {
            const Box& box = random_.pick(kGadgets);
            const int x = random_.between(box.left, box.right), y = random_.between(box.top, box.bottom);
            return box.in_color_reduction ? in_color_reduction(screen_, x, y) : at(x, y);
        }
        if (random_.chance(55))
            return at(random_.between(140, 500), random_.between(100, 380));
        return at(random_.between(0, kWidth - 1), random_.between(kBarHeight, kHeight - 1));
    }

    std::string text() {
        const int length = random_.chance(10) ? random_.between(13, 90) : random_.between(1, 6);
        const std::string_view chars = random_.chance(60) ? kDigits : kTextChars;
        std::string s;
        for (int i = 0; i < length; ++i) s += chars[random_.next() % chars.size()];
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(0, 1);
        return s;
    }

    void menu_pick() {
        const int m = random_.between(0, int(kMenus.size()) - 1);
        const MenuPlace& menu = kMenus[size_t(m)];
        int item = random_.between(0, menu.items - 1);
        if (m == kQuitMenu && item == kQuitItem) item = random_.between(0, kQuitItem - 1);
        const int x = random_.between(menu.left, menu.right);
        line("move " + point(x, random_.between(1, 8)));
        line("press left");
        for (int i = random_.between(0, 2); i > 0; --i)
            line("move " + point(x + random_.between(0, 100), random_.between(kBarHeight, 120)));
        if (random_.chance(90)) {
            line("move " + point(x + random_.between(0, 100), kBarHeight + 10 * item + random_.between(1, 8)));
        } else {  // let go away from the menu: no command
            line("move " + at(random_.between(300, 600), random_.between(200, 470)));
        }
        line("release left");
        pause(5, 60);
    }

    void edit_field() {
        key(std::string(1, kFieldKeys[random_.next() % kFieldKeys.size()]));
        pause(5, 10);
        for (int i = random_.between(0, 16); i > 0; --i) key("Delete");
        type(text());
        if (random_.chance(85)) key("Enter");
        else line("click " + somewhere());
        pause(5, 30);
    }

    // Mostly a file that is there; for a save often a new name.
    void choose_file(bool saving = false) {
        const std::vector<std::string>& names =
            saving && !files_.unused.empty() && random_.chance(60) ? files_.unused : files_.existing;
        key("f");
        pause(5, 10);
        for (int i = 0; i < 16; ++i) key("Delete");
        if (!names.empty() && random_.chance(85)) type(names[random_.next() % names.size()]);
        else type(text());
        key("Enter");
        pause(5, 20);
        key("Enter");  // ACCEPT
        pause(20, 200);
    }

    void sweep(const ButtonRow& row) {
        out_ += sweep_lines(screen_, row.y, random_.chance(50), events_,
                            row.in_color_reduction ? in_color_reduction : on_screen);
        pause(5, 30);
    }

    void close_box() {
        if (random_.chance(50)) {
            const int y = random_.between(kCloseBoxRowTop, kCloseBoxRowBottom);
            out_ += sweep_close_boxes(screen_, y, random_.chance(50), events_);
            return pause(5, 30);
        }
        const CloseBox& box = random_.pick(kCloseBoxes);
        const int x = box.from_right ? screen_.width - (kWidth - box.x) : box.x;
        line("click " + point(std::clamp(x + random_.between(-1, 1), 0, screen_.width - 1),
                              std::min(box.y + random_.between(-1, 1), screen_.height - 1)));
        pause(5, 30);
    }

    // A command by its key; loading and saving are mostly followed by a name
    // for the requester, as a user goes on.
    void hot_key() {
        if (random_.chance(15)) return key(random_.pick(kEditKeys));
        const char k = kHotKeys[random_.next() % kHotKeys.size()];
        key(std::string(1, k));
        if (std::string_view("lLsS").find(k) != std::string_view::npos && random_.chance(60))
            choose_file(k == 's' || k == 'S');
    }

    // The wheel turned somewhere, now and then with Shift.
    void wheel() {
        line("move " + somewhere());
        const int notches = random_.between(1, 5) * (random_.chance(50) ? 1 : -1);
        line(std::string("wheel ") + (random_.chance(25) ? "shift " : "") + std::to_string(notches));
    }

    // Mostly a file that is there, now and then with Shift (as a source).
    void drop() {
        const std::vector<std::string>& names = files_.existing;
        const std::string name = !names.empty() && random_.chance(85) ? names[random_.next() % names.size()] : text();
        if (name.empty()) return;
        line(std::string("drop ") + (random_.chance(30) ? "shift " : "") + name);
        pause(5, 30);
    }

    void drag() {
        line("move " + somewhere());
        line("press left");
        for (int i = random_.between(1, 4); i > 0; --i) line("move " + somewhere());
        line("release left");
        pause(1, 30);
    }

    void action() {
        const int roll = random_.between(1, 100);
        if (roll <= 12) menu_pick();
        else if (roll <= 20) hot_key();
        else if (roll <= 36) key(random_.pick(kDialogKeys));
        else if (roll <= 45) edit_field();
        else if (roll <= 51) choose_file();
        else if (roll <= 57) sweep(random_.pick(kButtonRows));
        else if (roll <= 63) close_box();
        else if (roll <= 78) line("click " + somewhere());
        else if (roll <= 83) drag();
        else if (roll <= 87) {
            line("move " + somewhere());
            line("press right");
            line("release right");
        } else if (roll <= 89) line("move " + somewhere());
        else if (roll <= 90) wheel();
        else if (roll <= 91) drop();
        else pause(1, 300);
        if (random_.chance(30)) pause(1, 40);
    }

    Random random_;
    const FileNames& files_;
    const Screen screen_;
    std::string out_;
    uint64_t events_ = 0;
};

}  // namespace

Script generate(uint64_t seed, uint64_t events, const FileNames& files, const Screen& screen) {
    return Generator(seed, files, screen).run(events);
}

std::string closing_lines(const Screen& screen) {
    // Esc and Enter end fields, lists and questions that take them; the right
    // button ends colour mixing; a sweep answers a question with its right
    // answer (a one-line question's row, and that of one of three lines on a
    // narrow screen), so that Quit's question about unsaved work is answered
    // "Yes, discard" in the next round; another closes the usage report; a
    // click in the screen's last corner dismisses a message panel; "c"
    // cancels the requesters and dialogs (in the main loop the first opens
    // the symbol selection and the second cancels it); then Quit's key.
    uint64_t ignored = 0;
    std::string lines = "# closing\n";
    for (int i = 0; i < 12; ++i)
        lines += "wait 50\nkey Esc\nwait 50\nkey Enter\nwait 50\npress right\nrelease right\nwait 50\n" +
                 sweep_lines(screen, 247, true, ignored) + "wait 50\n" + sweep_lines(screen, 255, true, ignored) +
                 "wait 50\n" + sweep_close_boxes(screen, 17, true, ignored) +
                 "wait 50\nclick " + on_screen(screen, kWidth - 1, kHeight - 1) + "\nwait 50\nkey c\nwait 50\nkey c\nwait 50\nkey q\n";
    // Quit may ask about each of three windows (and a close box swept above
    // may have asked first).
    for (int i = 0; i < 4; ++i)
        lines += "wait 50\n" + sweep_lines(screen, 247, true, ignored) + "wait 50\n" +
                 sweep_lines(screen, 255, true, ignored) + "wait 50\nkey q\n";
    return lines;
}

}  // namespace support::soak
