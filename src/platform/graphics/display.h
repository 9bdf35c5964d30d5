// The narrow interface between the kit and a display backend (a real window
// or the headless display): present a frame, poll input, keep the clock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct RgbColor {
    uint8_t r, g, b;
};

// One input happening, in screen pixels.
struct InputEvent {
    enum class Kind {
        Key,
        ButtonDown,
        ButtonUp,
        Motion,
        Quit,     // the user asked to close the window
        Refresh,  // the backend needs an up-to-date frame now
        Wheel,    // wheel notches in x, y (y + away from the user)
        Drop,     // a file dropped on the window: path
    } kind = Kind::Motion;
    uint8_t ch = 0;          // character, 0 for extended keys
    uint8_t scan = 0;        // PC scan code
    uint16_t shift = 0;      // bits 0, 1: Shift
    uint16_t button = 0;     // kButtonLeft / kButtonRight / kButtonMiddle
    int16_t x = 0, y = 0;    // pointer position (Motion); notches (Wheel)
    std::string path;        // Drop
};

class Display {
public:
    virtual ~Display() = default;
    // Shows a frame: width x height colour indices (pointer already drawn in).
    virtual void present(const uint8_t* indices, int width, int height,
                         const RgbColor palette[256]) = 0;
    // Shows (graphics page) or hides (text page) the frame.
    virtual void setVisible(bool visible) = 0;
    // Takes one pending input; false when none.
    virtual bool poll(InputEvent& event) = 0;
    // Blocks up to ms for input (returns early when some arrives).
    virtual void waitForInput(uint32_t ms) = 0;
    virtual uint32_t nowMs() = 0;
    virtual void delay(uint32_t ms) = 0;
    // The text on the desktop's clipboard; empty when there is none.
    virtual std::string clipboardText() = 0;
};

// Opens the backend named by METADISPLAY ("sdl" by default, "headless") for a
// screen of width x height; null with a one-line reason in error when it cannot.
// The SDL window takes METASCALE (integer zoom); the headless display takes
// METAEVENTS (event script file) and METARECORD (directory for every frame).
std::unique_ptr<Display> OpenDisplay(int width, int height, std::string& error);

// The backends, for OpenDisplay.
std::unique_ptr<Display> OpenSdlDisplay(int width, int height, std::string& error);
std::unique_ptr<Display> OpenHeadlessDisplay(int width, int height, std::string& error);
