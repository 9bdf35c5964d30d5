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
// The mode in use (null before InitGrafix and after StopGrafix).
const DisplayMode* CurrentDisplayMode();
// Kit-internal: set by InitGrafix and StopGrafix.
void SetCurrentDisplayMode(const DisplayMode* mode);
// Highest colour index of a mode (15 for 16 colours, 1 for monochrome).
int16_t HighestColorIndex(const DisplayMode& mode);
