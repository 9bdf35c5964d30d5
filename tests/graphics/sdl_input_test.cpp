// The SDL window's input translation, on SDL's dummy video driver: SDL events
// are pushed into its queue and read back through the kit's event queue.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/graphics/kit.h"

namespace {

// Drives the SDL display from both ends: the helpers build raw SDL events and push them, and Take
// polls KeyEvent until the translated events have come out. Each test starts with a freshly opened
// display, mouse and event queue and closes them again, so events left from one test do not reach
// the next. The modifier state and the environment are global to the process, so whatever a test
// changes there has to be put back. The fixed-scale test opens its own display, because its scale
// must be set before the opening.
class SdlInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The variables have to be in place before InitGrafix opens the display. If the opening
        // fails, the assertion stops SetUp and the test body is skipped, but TearDown still runs.
        setenv("METADISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(InitGrafix(-0x232), 0) << GrafixOpenError();
        InitMouse(0x20);
        EventQueue(1);
    }
    void TearDown() override {
        // Closes in the reverse order of SetUp: event queue, mouse, then graphics.
        StopEvent();
        StopMouse();
        StopGrafix();
        unsetenv("SDL_VIDEODRIVER");
        // The environment outlives the test, so later tests in the same process get the headless
        // display again.
        setenv("METADISPLAY", "headless", 1);
    }

    // Pushes one key press and, if text is given, the text event that SDL sends separately for a
    // typed character. SDL copies pushed events, so the locals may go out of scope. No key release
    // follows.
    static void Key(SDL_Scancode code, Uint16 mod = KMOD_NONE, const char* text = nullptr) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = code;
        event.key.keysym.sym = SDL_GetKeyFromScancode(code);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
        if (!text) return;
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
        SDL_PushEvent(&typed);
    }

    // The state field is derived from the type, so a press and a release stay consistent with it.
    static void Button(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    // Polls until `expected` events were taken, then a few times more to
    // catch any extra ones.
    static std::vector<_event> Take(size_t expected) {
        std::vector<_event> taken;
        _event ev;
        // Empty polls count only once enough events are in: four waiting events and Take(4) make
        // seven polls, four full and three empty. A surplus event is kept, so the caller's size
        // check fails on it. The limit of 200 polls ends the loop when too few events come.
        for (int i = 0, after = 0; i < 200 && after < 3; ++i) {
            if (KeyEvent(0, &ev)) taken.push_back(ev);
            else if (taken.size() >= expected) ++after;
        }
        return taken;
    }
};

TEST_F(SdlInput, KeysBecomeCharactersAndPcScanCodes) {
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        const char* text;
        uint8_t ch, scan;
        // Expected low two bits of eventState: 0x0002 for the left Shift key, 0x0001 for the
        // right.
        uint16_t shift;
    };
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, 27, 1, 0},
        {SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, 13, 28, 0},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, nullptr, 8, 14, 0},
        {SDL_SCANCODE_TAB, KMOD_NONE, nullptr, 9, 15, 0},
        {SDL_SCANCODE_HOME, KMOD_NONE, nullptr, 0, 71, 0},
        {SDL_SCANCODE_UP, KMOD_LSHIFT, nullptr, 0, 72, 0x0002},
        {SDL_SCANCODE_PAGEUP, KMOD_NONE, nullptr, 0, 73, 0},
        {SDL_SCANCODE_LEFT, KMOD_RSHIFT, nullptr, 0, 75, 0x0001},
        {SDL_SCANCODE_RIGHT, KMOD_NONE, nullptr, 0, 77, 0},
        {SDL_SCANCODE_END, KMOD_NONE, nullptr, 0, 79, 0},
        {SDL_SCANCODE_DOWN, KMOD_NONE, nullptr, 0, 80, 0},
        {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, nullptr, 0, 81, 0},
        {SDL_SCANCODE_INSERT, KMOD_NONE, nullptr, 0, 82, 0},
        {SDL_SCANCODE_DELETE, KMOD_NONE, nullptr, 0, 83, 0},
        {SDL_SCANCODE_F1, KMOD_NONE, nullptr, 0, 59, 0},
        {SDL_SCANCODE_F10, KMOD_NONE, nullptr, 0, 68, 0},
        {SDL_SCANCODE_KP_8, KMOD_NONE, nullptr, 0, 72, 0},  // keypad without Num Lock
        {SDL_SCANCODE_A, KMOD_NONE, "a", 'a', 30, 0},
        {SDL_SCANCODE_Q, KMOD_LSHIFT, "Q", 'Q', 16, 0x0002},
        {SDL_SCANCODE_1, KMOD_NONE, "1", '1', 2, 0},
        {SDL_SCANCODE_SPACE, KMOD_NONE, " ", ' ', 57, 0},
        {SDL_SCANCODE_C, KMOD_LCTRL, nullptr, 3, 46, 0},
        {SDL_SCANCODE_X, KMOD_LALT, nullptr, 0, 45, 0},
        {SDL_SCANCODE_X, KMOD_LALT, "x", 0, 45, 0},   // the chord's text is no second key
        {SDL_SCANCODE_Q, KMOD_RALT, "@", '@', 16, 0},  // AltGr types
        {SDL_SCANCODE_B, KMOD_NONE, "b", 'b', 48, 0},  // typing after the chord
    };
    for (const Case& c : cases) {
        // The modifiers go both into SDL's global state and into the event itself, so the two
        // agree whichever one the translation reads.
        SDL_SetModState(static_cast<SDL_Keymod>(c.mod));
        Key(c.code, c.mod, c.text);
        // Exactly one event per row: for Alt+X with the text "x", a second event would make the
        // size 2. Draining here also keeps a row's events out of the next row.
        const std::vector<_event> events = Take(1);
        ASSERT_EQ(events.size(), 1u) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(events[0].eventChar, c.ch) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(events[0].eventScan, c.scan) << SDL_GetScancodeName(c.code);
        EXPECT_EQ(events[0].eventState & 0x3, c.shift) << SDL_GetScancodeName(c.code);
    }
    SDL_SetModState(KMOD_NONE);
}

TEST_F(SdlInput, AltEnterTogglesFullScreenWithoutAnEvent) {
    Key(SDL_SCANCODE_RETURN, KMOD_LALT);
    // With nothing expected, Take ends after three empty polls; any event from the chord would be
    // returned and fail the check.
    EXPECT_TRUE(Take(0).empty());
}

TEST_F(SdlInput, ButtonsMapToTheirBitsAtTheirPositions) {
    // Each event reports all the buttons held after it, not just the one that changed: left, left
    // and right, right alone once left is released, then right and middle.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 60);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 700, -5);  // outside: clamped
    const std::vector<_event> events = Take(4);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].eventState, kButtonLeft);
    EXPECT_EQ(events[0].eventX, 10);
    EXPECT_EQ(events[1].eventState, kButtonLeft | kButtonRight);
    EXPECT_EQ(events[1].eventY, 40);
    EXPECT_EQ(events[2].eventState, kButtonRight);
    EXPECT_EQ(events[2].eventX, 50);
    EXPECT_EQ(events[3].eventState, kButtonRight | kButtonMiddle);
    // x 700 is held at the last column, 639, and y -5 at row 0.
    EXPECT_EQ(events[3].eventX, 639);
    EXPECT_EQ(events[3].eventY, 0);
}

TEST_F(SdlInput, TheWheelGivesNotchesAndADroppedFileItsPath) {
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.wheel.y = -2;
    turn.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&turn);
    // The same struct can be changed and pushed again because the queue already holds a copy of
    // the first turn.
    turn.wheel.x = 1;
    turn.wheel.y = 1;
    turn.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling: turned back to SDL's sign
    SDL_PushEvent(&turn);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // The receiver of a drop event frees the path with SDL_free, so it has to come from SDL's
    // allocator; a string literal would not do.
    drop.drop.file = SDL_strdup("/home/me/my boat.png");
    // A drop event has no modifier field, so Shift is set in SDL's global state and stays set
    // until Take has translated the event.
    SDL_SetModState(KMOD_LSHIFT);
    SDL_PushEvent(&drop);
    const std::vector<_event> events = Take(3);
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].eventScan, kScanWheel);
    EXPECT_EQ(events[0].eventWheelY, -2);
    EXPECT_EQ(events[0].eventWheelX, 0);
    EXPECT_EQ(events[1].eventWheelY, -1);
    EXPECT_EQ(events[1].eventWheelX, -1);
    EXPECT_EQ(events[2].eventScan, kScanDropped);
    EXPECT_EQ(events[2].eventState & kShiftBits, 0x0002);
    EXPECT_STREQ(DroppedFile(), "/home/me/my boat.png");
}

// METASCALE fixes the scale: window positions are divided by it (the window
// is made the screen's size times the scale, so nothing is centred here).
TEST(SdlFixedScale, PointerPositionsComeBackToScreenPixels) {
    setenv("METADISPLAY", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("METASCALE", "2", 1);
    ASSERT_EQ(InitGrafix(-0x232), 0) << GrafixOpenError();
    InitMouse(0x20);
    EventQueue(1);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.x = 101;
    press.button.y = 51;
    SDL_PushEvent(&press);
    _event ev{};
    bool taken = false;
    // Stops at the first event, so that ev still holds the press when it is checked.
    for (int i = 0; i < 200 && !taken; ++i) taken = KeyEvent(0, &ev) != 0;
    // Everything is closed and restored before the first check on the event, so a failed assertion
    // cannot leave the scale or the open display to later tests.
    StopEvent();
    StopMouse();
    StopGrafix();
    unsetenv("METASCALE");
    unsetenv("SDL_VIDEODRIVER");
    setenv("METADISPLAY", "headless", 1);
    ASSERT_TRUE(taken);
    // Halving drops the remainder: 101 becomes 50 and 51 becomes 25.
    EXPECT_EQ(ev.eventX, 50);
    EXPECT_EQ(ev.eventY, 25);
}

// The handler is a lambda without captures, so its count has to live outside the test.
int close_requests = 0;

TEST_F(SdlInput, ClosingTheWindowCallsTheCloseRequestHandler) {
    SetCloseRequestHandler([] { ++close_requests; });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The request is handled while polling; the events returned do not matter. The further empty
    // polls also show that one request calls the handler only once.
    Take(0);
    EXPECT_EQ(close_requests, 1);
    // Removes the handler so that it does not stay set for later tests.
    SetCloseRequestHandler(nullptr);
}

}  // namespace
