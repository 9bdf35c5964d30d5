#include "display_modes.h"

#include <iterator>

namespace {

// Colours map to planes and bits: 16 = 4 planes of 1 bit, 256 = 1 plane of 8
// bits, 4 = 1 plane of 2 bits, 2 and monochrome = 1 plane of 1 bit.
constexpr DisplayMode Mode(int16_t code, int16_t width, int16_t height, int16_t colors,
                           bool needsExtended = false) {
    const int16_t planes = colors == 16 ? 4 : 1;
    const int16_t bits = colors == 256 ? 8 : colors == 4 ? 2 : 1;
    return {code, width, height, colors, bits, planes, needsExtended};
}

// One row per adapter row of the display table (the Amdek and Wyse rows share
// code 0x42 and resolution, so they are one mode).
constexpr DisplayMode kModes[] = {
    Mode(0x42, 640, 400, 0),   Mode(0x82, 640, 400, 16),   Mode(0x80, 640, 400, 0),
    Mode(0x211, 640, 480, 16), Mode(0x8, 720, 348, 0),     Mode(0x6, 640, 200, 2),
    Mode(0x4, 320, 200, 4),    Mode(0x200, 640, 350, 0),   Mode(0x220, 320, 200, 16),
    Mode(0x210, 640, 200, 16), Mode(0x230, 640, 350, 16),  Mode(0x233, 640, 480, 2),
    Mode(0x231, 640, 350, 2),  Mode(0x232, 640, 480, 16),  Mode(0x234, 320, 200, 256),
    Mode(0x83, 640, 350, 16, true),
    Mode(0x239, 320, 200, 16), Mode(0x800, 720, 350, 2),   Mode(0x801, 360, 350, 4),
    Mode(0x2, 736, 1008, 0),   Mode(0x4000, 640, 400, 0),  Mode(0x204, 640, 480, 16),
    Mode(0x208, 640, 480, 16), Mode(0x209, 752, 410, 16),
    Mode(0x301, 640, 480, 256), Mode(0x302, 800, 600, 256), Mode(0x303, 1024, 768, 256),
    Mode(0x304, 1280, 1024, 256),
};

const DisplayMode* current_mode = nullptr;

}  // namespace

const DisplayMode* FindDisplayMode(int16_t code) {
    for (const DisplayMode& mode : kModes)
        if (mode.code == code) return &mode;
    return nullptr;
}

const DisplayMode* CurrentDisplayMode() { return current_mode; }

void SetCurrentDisplayMode(const DisplayMode* mode) { current_mode = mode; }

int16_t HighestColorIndex(const DisplayMode& mode) {
    return static_cast<int16_t>((1 << (mode.bits * mode.planes)) - 1);
}
