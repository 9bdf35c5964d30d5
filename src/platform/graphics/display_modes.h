// The display modes the kit can drive, one per row of the display table.
#pragma once
#include <cstdint>

struct DisplayMode {
    int16_t code;        // display code (InitGrafix takes it negated)
    int16_t width, height;
    int16_t colors;      // 0 monochrome
    int16_t bits;        // bits per pixel of one plane
    int16_t planes;
    bool needsExtended;  // a "+" row: refused
};

// The mode of a display code, or null when the kit knows no such code.
const DisplayMode* FindDisplayMode(int16_t code);
// The mode in use (null before InitGrafix).
const DisplayMode* CurrentDisplayMode();
