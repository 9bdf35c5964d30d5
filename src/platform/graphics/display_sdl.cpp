// The SDL2 window: the screen at an integer scale with crisp pixels, the
// largest that fits the window (with black bars round it) unless METASCALE
// fixes one, Alt+Enter for full screen, keys turned into characters and PC
// scan codes, the wheel into notches and dropped files into their paths.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "display.h"
#include "key_codes.h"
#include "kit_types.h"

namespace {

// Upper limit for both the METASCALE value and the computed scale.
constexpr int kMaxScale = 16;
constexpr int kWindowFrameAllowance = 48;  // title bar and borders

// Keeps the sides apart as the BIOS shift flags do: right Shift is bit 0, left Shift bit 1.
uint16_t ShiftBits(Uint16 mod) {
    return static_cast<uint16_t>(((mod & KMOD_RSHIFT) ? 0x0001 : 0) |
                                 ((mod & KMOD_LSHIFT) ? 0x0002 : 0));
}

// The character a key types unshifted on a US layout (scan codes follow the
// key's position, whatever the user's layout).
char UsCharacter(SDL_Scancode code) {
    // SDL numbers the letter keys in alphabetical order, so the offset from A gives the letter.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (code - SDL_SCANCODE_A));
    // SDL puts 0 after 9, not before 1, so 0 needs its own case below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<char>('1' + (code - SDL_SCANCODE_1));
    switch (code) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_SPACE: return ' ';
    case SDL_SCANCODE_MINUS: return '-';
    case SDL_SCANCODE_EQUALS: return '=';
    case SDL_SCANCODE_LEFTBRACKET: return '[';
    case SDL_SCANCODE_RIGHTBRACKET: return ']';
    case SDL_SCANCODE_BACKSLASH: return '\\';
    case SDL_SCANCODE_SEMICOLON: return ';';
    case SDL_SCANCODE_APOSTROPHE: return '\'';
    case SDL_SCANCODE_GRAVE: return '`';
    case SDL_SCANCODE_COMMA: return ',';
    case SDL_SCANCODE_PERIOD: return '.';
    case SDL_SCANCODE_SLASH: return '/';
    default: return 0;
    }
}

// The key name of a key that types no character (or a control character).
const char* SpecialKeyName(SDL_Scancode code, bool numLock) {
    switch (code) {
    case SDL_SCANCODE_ESCAPE: return "Esc";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "Enter";
    case SDL_SCANCODE_BACKSPACE: return "Backspace";
    case SDL_SCANCODE_TAB: return "Tab";
    case SDL_SCANCODE_UP: return "Up";
    case SDL_SCANCODE_DOWN: return "Down";
    case SDL_SCANCODE_LEFT: return "Left";
    case SDL_SCANCODE_RIGHT: return "Right";
    case SDL_SCANCODE_HOME: return "Home";
    case SDL_SCANCODE_END: return "End";
    case SDL_SCANCODE_PAGEUP: return "PgUp";
    case SDL_SCANCODE_PAGEDOWN: return "PgDn";
    case SDL_SCANCODE_INSERT: return "Insert";
    case SDL_SCANCODE_DELETE: return "Delete";
    case SDL_SCANCODE_F1: return "F1";
    case SDL_SCANCODE_F2: return "F2";
    case SDL_SCANCODE_F3: return "F3";
    case SDL_SCANCODE_F4: return "F4";
    case SDL_SCANCODE_F5: return "F5";
    case SDL_SCANCODE_F6: return "F6";
    case SDL_SCANCODE_F7: return "F7";
    case SDL_SCANCODE_F8: return "F8";
    case SDL_SCANCODE_F9: return "F9";
    case SDL_SCANCODE_F10: return "F10";
    default: break;
    }
    if (numLock) return nullptr;  // the keypad types digits then
    switch (code) {
    case SDL_SCANCODE_KP_7: return "Home";
    case SDL_SCANCODE_KP_8: return "Up";
    case SDL_SCANCODE_KP_9: return "PgUp";
    case SDL_SCANCODE_KP_4: return "Left";
    case SDL_SCANCODE_KP_6: return "Right";
    case SDL_SCANCODE_KP_1: return "End";
    case SDL_SCANCODE_KP_2: return "Down";
    case SDL_SCANCODE_KP_3: return "PgDn";
    case SDL_SCANCODE_KP_0: return "Insert";
    case SDL_SCANCODE_KP_PERIOD: return "Delete";
    default: return nullptr;
    }
}

// Gives 0 for other buttons, and translate then drops the event.
uint16_t ButtonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return kButtonLeft;
    case SDL_BUTTON_RIGHT: return kButtonRight;
    case SDL_BUTTON_MIDDLE: return kButtonMiddle;
    default: return 0;
    }
}

// METASCALE's scale, or 0 when it fixes none.
int FixedScale() {
    const char* forced = std::getenv("METASCALE");
    return forced && *forced ? std::clamp(std::atoi(forced), 1, kMaxScale) : 0;
}

// The first window's scale: the largest that leaves the screen, with the
// window's frame, on the desktop.
int ChooseScale(int width, int height) {
    if (const int fixed = FixedScale()) return fixed;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int scale = std::min(usable.w / width, (usable.h - kWindowFrameAllowance) / height);
    return std::clamp(scale, 1, kMaxScale);
}

class SdlDisplay final : public Display {
public:
    SdlDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, int width,
               int height, int fixedScale)
        : window_(window), renderer_(renderer), texture_(texture), width_(width),
          height_(height), fixedScale_(fixedScale), pixels_(static_cast<size_t>(width) * height) {}

    ~SdlDisplay() override {
        // Released in reverse order of creation, since the texture depends on the renderer and the
        // renderer on the window.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void present(const uint8_t* indices, int width, int height,
                 const RgbColor palette[256]) override {
        // The palette is packed once per frame in the texture's ARGB layout, so each pixel costs
        // one lookup; red 255, green 128, blue 0 becomes 0xFFFF8000.
        Uint32 colors[256];
        for (int i = 0; i < 256; ++i)
            colors[i] = 0xFF000000u | (Uint32(palette[i].r) << 16) | (Uint32(palette[i].g) << 8) |
                        palette[i].b;
        // The limit keeps the loop inside both buffers. Pixels are copied as one run without
        // regard to rows, so width must equal width_ for the rows to line up.
        const size_t count = static_cast<size_t>(std::min(width, width_)) * std::min(height, height_);
        for (size_t i = 0; i < count; ++i) pixels_[i] = colors[indices[i]];
        // The last argument is the length of a row in bytes, at four bytes a pixel.
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
        render();
    }

    void setVisible(bool visible) override {
        if (visible) SDL_ShowWindow(window_);
        else SDL_HideWindow(window_);
    }

    // Reads SDL events until one yields input or none are left. Many yield nothing: a plain
    // letter's key press only notes the scan code, and its text event brings the key.
    bool poll(InputEvent& event) override {
        SDL_Event sdl;
        while (pending_.empty() && SDL_PollEvent(&sdl)) translate(sdl);
        if (pending_.empty()) return false;
        event = pending_.front();
        pending_.pop_front();
        return true;
    }

    void waitForInput(uint32_t ms) override {
        // The null pointer leaves the arriving event in SDL's queue for poll to take. Input
        // already in pending_ is unknown to SDL, so waiting then would hold it back.
        if (pending_.empty()) SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
    }

    uint32_t nowMs() override { return SDL_GetTicks(); }
    void delay(uint32_t ms) override { SDL_Delay(ms); }

    std::string clipboardText() override {
        char* text = SDL_GetClipboardText();  // never null; "" when empty
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }

private:
    // A fixed scale stands centred in the window (cut when the window is
    // smaller); otherwise the renderer's logical size letterboxes the screen
    // at the largest whole scale and maps the pointer back.
    SDL_Rect fixedPlace() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return {(w - width_ * fixedScale_) / 2, (h - height_ * fixedScale_) / 2, width_ * fixedScale_,
                height_ * fixedScale_};
    }

    void render() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (fixedScale_) {
            const SDL_Rect place = fixedPlace();
            SDL_RenderCopy(renderer_, texture_, nullptr, &place);
        } else {
            SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    }

    // A window position as a screen pixel.
    SDL_Point onScreen(int x, int y) const {
        if (!fixedScale_) return {x, y};
        const SDL_Rect place = fixedPlace();
        auto down = [this](int v) { return v >= 0 ? v / fixedScale_ : (v - fixedScale_ + 1) / fixedScale_; };
        return {down(x - place.x), down(y - place.y)};
    }

    void motion(int x, int y) {
        const SDL_Point at = onScreen(x, y);
        push(InputEvent::Kind::Motion, 0, 0, 0, 0, at.x, at.y);
    }

    void wheel(const SDL_MouseWheelEvent& turn) {
        const int flip = turn.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        InputEvent event;
        event.kind = InputEvent::Kind::Wheel;
        event.shift = ShiftBits(static_cast<Uint16>(SDL_GetModState()));
        event.x = static_cast<int16_t>(std::clamp(turn.x * flip, -127, 127));
        event.y = static_cast<int16_t>(std::clamp(turn.y * flip, -127, 127));
        if (event.x || event.y) pending_.push_back(event);
    }

    void drop(char* file) {
        InputEvent event;
        event.kind = InputEvent::Kind::Drop;
        event.shift = ShiftBits(static_cast<Uint16>(SDL_GetModState()));
        event.path = file;
        SDL_free(file);
        pending_.push_back(std::move(event));
    }

    void push(InputEvent::Kind kind, uint8_t ch = 0, uint8_t scan = 0, uint16_t shift = 0,
              uint16_t button = 0, int x = 0, int y = 0) {
        InputEvent event;
        event.kind = kind;
        event.ch = ch;
        event.scan = scan;
        event.shift = shift;
        event.button = button;
        // Positions outside the picture, such as over its borders, move to the nearest edge: -5
        // becomes 0, and width_ becomes width_ - 1.
        event.x = static_cast<int16_t>(std::clamp(x, 0, width_ - 1));
        event.y = static_cast<int16_t>(std::clamp(y, 0, height_ - 1));
        pending_.push_back(event);
    }

    void pushKey(const KeyStroke& key, uint16_t shift) {
        push(InputEvent::Kind::Key, key.ch, key.scan, shift);
    }

    // Sorts a key press: Alt+Enter switches full screen, named keys and Ctrl or left-Alt chords
    // are queued at once, and other character keys wait for their text event, which knows the
    // user's layout.
    void keyDown(const SDL_KeyboardEvent& key) {
        const Uint16 mod = key.keysym.mod;
        const SDL_Scancode code = key.keysym.scancode;
        const uint16_t shift = ShiftBits(mod);
        // Reset on each key press, so a chord that brought no text cannot swallow the character of
        // a later key.
        altChord_ = false;
        if ((mod & KMOD_ALT) && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
            // The desktop flag includes the plain full-screen bit, so either kind of full screen
            // counts.
            const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        // Named keys return here even when KeyForName has no stroke for them, so they never reach
        // the character handling below.
        if (const char* name = SpecialKeyName(code, mod & KMOD_NUM)) {
            if (const std::optional<KeyStroke> stroke = KeyForName(name, shift != 0))
                pushKey(*stroke, shift);
            return;
        }
        const char us = UsCharacter(code);
        if (!us) return;
        const uint8_t scan = ScanCodeOfCharacter(us);
        if (mod & KMOD_CTRL) {
            // A control character is the low five bits of its letter: 'c' is 0x63, so Ctrl+C gives
            // 0x03. Ctrl with a key other than a letter queues nothing.
            if (us >= 'a' && us <= 'z') pushKey({static_cast<uint8_t>(us & 0x1F), scan, 0}, shift);
        } else if (mod & KMOD_LALT) {
            // Alt keys type no character. Right Alt is left out: it is AltGr
            // on many layouts, and the character it types follows as text.
            // The text SDL still sends for a left-Alt chord is not a key.
            pushKey({0, scan, 0}, shift);
            altChord_ = true;
        } else {
            lastScan_ = scan;  // the character follows as text input
        }
    }

    void textInput(const char* text) {
        // Reads and clears the flag in one step, so one text event is dropped for each chord.
        if (std::exchange(altChord_, false)) return;
        const uint16_t shift = ShiftBits(static_cast<Uint16>(SDL_GetModState()));
        for (const char* c = text; *c; ++c) {
            const unsigned char ch = static_cast<unsigned char>(*c);
            // SDL's text is UTF-8, where each byte of a non-ASCII character is 0x80 or above, so
            // such characters drop out whole.
            if (ch < 0x20 || ch > 0x7E) continue;  // the program's fonts are ASCII
            // Prefers the key actually pressed. Keypad digits leave no scan code behind, so theirs
            // is looked up from the character.
            const uint8_t scan = lastScan_ ? lastScan_ : ScanCodeOfCharacter(static_cast<char>(ch));
            pushKey({ch, scan, 0}, shift);
        }
        // Used up with this text, so that later text without a key of its own does not inherit it.
        lastScan_ = 0;
    }

    void translate(const SDL_Event& sdl) {
        switch (sdl.type) {
        case SDL_QUIT:
            push(InputEvent::Kind::Quit);
            break;
        case SDL_KEYDOWN:
            keyDown(sdl.key);
            break;
        case SDL_TEXTINPUT:
            textInput(sdl.text.text);
            break;
        case SDL_MOUSEMOTION:
            motion(sdl.motion.x, sdl.motion.y);
            break;
        case SDL_MOUSEWHEEL:
            wheel(sdl.wheel);
            break;
        case SDL_DROPFILE:
            drop(sdl.drop.file);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (const uint16_t bit = ButtonBit(sdl.button.button)) {
                motion(sdl.button.x, sdl.button.y);
                push(sdl.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown
                                                     : InputEvent::Kind::ButtonUp,
                     0, 0, ShiftBits(static_cast<Uint16>(SDL_GetModState())), bit);
            }
            break;
        case SDL_WINDOWEVENT:
            if (sdl.window.event == SDL_WINDOWEVENT_EXPOSED ||
                sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                render();
            break;
        default:
            break;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    int width_, height_;
    int fixedScale_;  // METASCALE's, 0: the largest that fits
    std::vector<Uint32> pixels_;
    std::deque<InputEvent> pending_;
    // Scan code of a character key whose text has not arrived yet; 0 when there is none.
    uint8_t lastScan_ = 0;
    bool altChord_ = false;  // the last key was a left-Alt chord
};

std::string Unavailable(const std::string& what) {
    return "cannot open a window (" + what + "); set METADISPLAY=headless to run without one";
}

// Without a desktop SDL falls back to drivers that show nothing: the window
// would "open" and the program would wait for input that never comes. They
// are fine when asked for by name (SDL_VIDEODRIVER), as tests do.
bool FellBackToInvisibleDriver() {
    // This hint also reflects the SDL_VIDEODRIVER environment variable.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
}

}  // namespace

std::unique_ptr<Display> OpenSdlDisplay(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = Unavailable(SDL_GetError());
        return nullptr;
    }
    if (FellBackToInvisibleDriver()) {
        error = Unavailable("no desktop display");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Frames of a few hundred thousand pixels are drawn fastest in memory and
    // handed to the window system as they are (shared memory on X11): the
    // GPU route costs more than it saves, and several times more where it is
    // emulated in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int scale = ChooseScale(width, height);
    SDL_Window* window = SDL_CreateWindow("Tessivar Stitch Editor", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width * scale, height * scale,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, width, height)
                                    : nullptr;
    if (!texture) {
        error = Unavailable(SDL_GetError());
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Never smaller than the screen at its own size: nothing of it is cut.
    SDL_SetWindowMinimumSize(window, width, height);
    const int fixed = FixedScale();
    if (!fixed) {
        SDL_RenderSetLogicalSize(renderer, width, height);
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return std::make_unique<SdlDisplay>(window, renderer, texture, width, height, fixed);
}
