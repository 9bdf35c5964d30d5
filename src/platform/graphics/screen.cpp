#include "screen.h"

#include <vector>

#include "palette.h"
#include "ports.h"

namespace {

struct Screen {
    _bitmap bitmap{};
    std::vector<uint8_t> pixels;
    std::vector<uint8_t*> rows;
    _palData palette[256]{};
    bool dirty = false;
    uint32_t drawCount = 0;
    std::unique_ptr<Display> display;
};

// Never destroyed: StopGrafix closes the backend. At exit, which can come from
// inside the window system's handler of a lost connection, closing the window
// again would wait for ever on that connection.
Screen& screen = *new Screen;
bool screen_exists = false;

uint16_t Channel(int level, int levels) {
    return static_cast<uint16_t>(level * 0xFFFF / (levels - 1));
}

// Entries 0-15 the standard colours, 16-31 a grey ramp, 32-247 a 6 x 6 x 6
// colour cube, the rest light greys.
void LoadInitialPalette(_palData* palette) {
    for (int i = 0; i < 16; ++i) palette[i] = kStandardColors[i];
    for (int i = 0; i < 16; ++i) {
        const uint16_t grey = Channel(i, 16);
        palette[16 + i] = {grey, grey, grey};
    }
    for (int i = 0; i < 216; ++i)
        palette[32 + i] = {Channel(i / 36, 6), Channel(i / 6 % 6, 6), Channel(i % 6, 6)};
    for (int i = 248; i < 256; ++i) {
        const uint16_t grey = Channel(i - 240, 16);
        palette[i] = {grey, grey, grey};
    }
}

}  // namespace

_bitmap* ScreenBitmap() { return screen_exists ? &screen.bitmap : nullptr; }

namespace kit {

_palData* DisplayPalette() { return screen.palette; }

void MarkScreenDirty() {
    screen.dirty = true;
    NoteDrawing();
}

void NoteDrawing() { ++screen.drawCount; }

bool ScreenDirty() { return screen.dirty; }
void ClearScreenDirty() { screen.dirty = false; }
uint32_t DrawingCount() { return screen.drawCount; }

Display* ActiveDisplay() { return screen.display.get(); }

void SetActiveDisplay(std::unique_ptr<Display> display) { screen.display = std::move(display); }

void CreateScreen(const DisplayMode& mode) {
    screen.pixels.assign(static_cast<size_t>(mode.width) * mode.height, 0);
    screen.rows.resize(mode.height);
    for (int y = 0; y < mode.height; ++y)
        screen.rows[y] = screen.pixels.data() + static_cast<size_t>(y) * mode.width;

    _bitmap& b = screen.bitmap;
    b = {};
    // The device class names the system font file, "SYSTEM08.FNT": text in
    // 8-row cells on every display, as the built-in font.
    b.devClass = 8;
    b.devMode = mode.code;
    b.pixBytes = static_cast<int16_t>((mode.width * mode.bits + 7) / 8);
    b.pixWidth = mode.width;
    b.pixHeight = mode.height;
    b.pixResX = b.pixResY = 96;
    b.pixBits = mode.bits;
    b.pixPlanes = mode.planes;
    b.rowTable[0] = screen.rows.data();

    LoadInitialPalette(screen.palette);
    screen_exists = true;
    MarkScreenDirty();
}

void DestroyScreen() {
    screen_exists = false;
    screen.bitmap = {};
    screen.rows.clear();
    screen.pixels.clear();
    screen.display.reset();
}

}  // namespace kit
