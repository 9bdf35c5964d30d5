/*
 * Keeps the mouse pointer's state in one file-wide object and paints it over a finished frame.
 * Motion reports are confined to the limit rectangle and stored as the mouse position; while
 * tracking is on they also move the drawn position. Calls that may alter the picture raise a
 * changed flag, which the presenter polls and clears once a frame has gone out. DrawPointer picks
 * a shape through the button map and plots its two bit planes around the hot spot.
 */
#include "pointer.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pointer_state.h"
#include "ports.h"

namespace {

struct Shape {
    int16_t hotX = 0, hotY = 0;
    std::array<uint16_t, 16> black{};  // drawn first
    std::array<uint16_t, 16> white{};  // drawn over the black
};

// Builds a shape from a picture: 'B' black, 'W' white, anything else clear.
Shape Picture(int16_t hotX, int16_t hotY, const std::array<const char*, 16>& rows) {
    Shape shape{hotX, hotY, {}, {}};
    // Rows may be shorter than 16 characters: the scan stops at the terminating NUL and the
    // remaining bits stay clear.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16 && rows[y][x]; ++x) {
            // Column 0 maps to bit 15, so the row "BWB" gives black 0xE000 and white 0x4000.
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> x);
            if (rows[y][x] == 'B' || rows[y][x] == 'W') shape.black[y] |= bit;
            if (rows[y][x] == 'W') shape.white[y] |= bit;
        }
    return shape;
}

const Shape kArrow = Picture(0, 0, {
    "B",
    "BB",
    "BWB",
    "BWWB",
    "BWWWB",
    "BWWWWB",
    "BWWWWWB",
    "BWWWWWWB",
    "BWWWWWWWB",
    "BWWWWWWWWB",
    "BWWWWWBBBBB",
    "BWWBWWB",
    "BWB BWWB",
    "BB  BWWB",
    "B    BWWB",
    "     BBBB",
});

const Shape kBusy = Picture(7, 7, {
    "BBBBBBBBBBBBBBB",
    "BWWWWWWWWWWWWWB",
    " BWWWWWWWWWWWB",
    " BWBWBWBWBWBWB",
    "  BWBWBWBWBWB",
    "   BWBWBWBWB",
    "    BWBWBWB",
    "     BWBWB",
    "     BWWWB",
    "    BWWBWWB",
    "   BWWWWWWWB",
    "  BWWWWBWWWWB",
    " BWWWBWBWBWWWB",
    " BWBWBWBWBWBWB",
    "BWWWWWWWWWWWWWB",
    "BBBBBBBBBBBBBBB",
});

constexpr int kShapeCount = 16;
constexpr int16_t kBusyShape = 5;

struct Pointer {
    bool started = false;
    // Starts at -1, so one ShowCursor is needed before the pointer appears.
    int hideLevel = -1;         // shown at 0
    bool tracking = true;
    _point mouse{0, 0};         // reported position
    _point drawn{0, 0};         // where the pointer is drawn
    uint16_t buttons = 0;
    _rect limit{0, 0, 32767, 32767};
    std::array<int16_t, 8> map{};
    std::array<std::optional<Shape>, kShapeCount> defined;
    bool changed = false;
};

Pointer pointer;

_point Confine(int x, int y) {
    return {static_cast<int16_t>(std::clamp<int>(x, pointer.limit.Xmin, pointer.limit.Xmax)),
            static_cast<int16_t>(std::clamp<int>(y, pointer.limit.Ymin, pointer.limit.Ymax))};
}

// Bits 8 to 10 of the button word choose one of the eight map entries, so buttons 0x0400 select
// entry 4. A number that is out of range or has no defined shape falls back to a built-in picture:
// busy for 5, the arrow for the rest.
const Shape& CurrentShape() {
    const int16_t number = pointer.map[(pointer.buttons >> 8) & 7];
    if (number >= 0 && number < kShapeCount && pointer.defined[number])
        return *pointer.defined[number];
    return number == kBusyShape ? kBusy : kArrow;
}

// Raises the flag only when the position differs, so repeated reports of the same spot ask for no
// new frame.
void SetDrawn(_point p) {
    if (p.X != pointer.drawn.X || p.Y != pointer.drawn.Y) pointer.changed = true;
    pointer.drawn = p;
}

}  // namespace

int16_t InitMouse(int16_t /*commPort*/) {
    pointer.started = true;
    pointer.hideLevel = -1;
    pointer.tracking = true;
    pointer.buttons = 0;
    // All button combinations return to shape 0, but shapes given to DefineCursor survive a
    // restart.
    pointer.map.fill(0);
    // Without a screen bitmap the former limit stays in force.
    if (const _bitmap* screen = ScreenBitmap())
        pointer.limit = {0, 0, static_cast<int16_t>(screen->pixWidth - 1),
                         static_cast<int16_t>(screen->pixHeight - 1)};
    pointer.mouse = pointer.drawn = Confine(pointer.mouse.X, pointer.mouse.Y);
    pointer.changed = true;
    return 0;
}

void StopMouse() {
    pointer.started = false;
    pointer.changed = true;
}

void HideCursor() {
    --pointer.hideLevel;
    pointer.changed = true;
}

void ShowCursor() {
    // Capped at 0, so surplus calls are not saved up: from -1, two shows and one hide end at -1
    // again, hidden.
    if (pointer.hideLevel < 0) ++pointer.hideLevel;
    pointer.changed = true;
}

bool CursorVisible() { return pointer.started && pointer.hideLevel == 0; }

void MoveCursor(int16_t x, int16_t y) {
    pointer.mouse = Confine(x, y);
    // Moves the drawn pointer even while tracking is off, unlike PointerMotion.
    SetDrawn(pointer.mouse);
}

void DefineCursor(int16_t shape, int16_t hotX, int16_t hotY, const uint16_t first[16],
                  const uint16_t second[16]) {
    if (shape < 0 || shape >= kShapeCount) return;
    Shape defined{hotX, hotY, {}, {}};
    // The images are copied, so the caller's arrays need not outlive the call.
    std::copy(first, first + 16, defined.black.begin());
    std::copy(second, second + 16, defined.white.begin());
    pointer.defined[shape] = defined;
    pointer.changed = true;
}

void CursorMap(const int16_t map[8]) {
    std::copy(map, map + 8, pointer.map.begin());
    pointer.changed = true;
}

void TrackCursor(int16_t on) {
    pointer.tracking = on != 0;
    // Switching tracking on jumps the drawn pointer to wherever the mouse has moved in the
    // meantime.
    if (pointer.tracking) SetDrawn(pointer.mouse);
}

void LimitMouse(int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax) {
    // Swapped corners are put in order because std::clamp in Confine requires a lower bound that
    // does not exceed the upper one.
    pointer.limit = {std::min(xmin, xmax), std::min(ymin, ymax), std::max(xmin, xmax),
                     std::max(ymin, ymax)};
    pointer.mouse = Confine(pointer.mouse.X, pointer.mouse.Y);
    if (pointer.tracking) SetDrawn(pointer.mouse);
}

// The backends report absolute positions at the desktop's own pointer speed;
// scaling them would part the kit's pointer from the desktop's.
void ScaleMouse(int16_t, int16_t) {}

namespace kit {

void PointerMotion(int x, int y) {
    pointer.mouse = Confine(x, y);
    if (pointer.tracking) SetDrawn(pointer.mouse);
}

_point PointerPosition() { return pointer.mouse; }
uint16_t PointerButtons() { return pointer.buttons; }

void SetPointerButtons(uint16_t buttons) {
    // CurrentShape looks at bits 8 to 10 only, so a change in other bits needs no redraw.
    if (((buttons ^ pointer.buttons) >> 8) & 7) pointer.changed = true;  // the shape may follow
    pointer.buttons = buttons;
}

bool PointerChanged() { return pointer.changed; }
void ClearPointerChanged() { pointer.changed = false; }

void DrawPointer(uint8_t* frame, int width, int height, uint8_t black, uint8_t white) {
    if (!CursorVisible()) return;
    const Shape& shape = CurrentShape();
    const int left = pointer.drawn.X - shape.hotX;
    const int top = pointer.drawn.Y - shape.hotY;
    for (int row = 0; row < 16; ++row) {
        const int y = top + row;
        // Clipping is done per pixel because the hot spot can push part of the shape off the
        // frame: drawn at (0, 0) with hot spot (7, 7), it starts at (-7, -7).
        if (y < 0 || y >= height) continue;
        for (int col = 0; col < 16; ++col) {
            const int x = left + col;
            if (x < 0 || x >= width) continue;
            const uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
            uint8_t* pixel = frame + static_cast<size_t>(y) * width + x;
            // White must come second, since Picture sets both planes for a 'W' and the later write
            // wins.
            if (shape.black[row] & bit) *pixel = black;
            if (shape.white[row] & bit) *pixel = white;
        }
    }
}

}  // namespace kit
