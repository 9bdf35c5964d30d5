/*
 * Composes the screen bitmap and the pointer into a frame of 8-bit indices and sends it to the
 * active display at a limited rate. PresentIfDue asks MsUntilFrameDue whether the interval has
 * passed and then goes through PresentNow, which does nothing when the frame is unchanged.
 * Presenting clears the screen and pointer change flags, so the next frame waits for new changes.
 * The frame buffer lives in the shared state and is reused between frames.
 */
#include "presenter.h"

#include "display_modes.h"
#include "pointer_state.h"
#include "ports.h"
#include "screen.h"

namespace {

constexpr uint32_t kFrameIntervalMs = 16;  // about 60 frames a second

struct Presenter {
    bool presenting = true;
    // While false, a frame counts as changed and due whatever the other flags say.
    bool presentedOnce = false;
    uint32_t lastPresentMs = 0;
    uint32_t presentedFrames = 0;
    std::vector<uint8_t> frame;
    RgbColor palette[256]{};
};

Presenter presenter;

// Keeps the high byte, so 0xFFFF becomes 255 and 0x80FF becomes 128.
uint8_t To8Bits(uint16_t channel) { return static_cast<uint8_t>(channel >> 8); }

int Brightness(const RgbColor& c) { return c.r + c.g + c.b; }

bool FrameChanged() {
    return !presenter.presentedOnce || kit::ScreenDirty() || kit::PointerChanged();
}

void Present(Display& display) {
    const _bitmap* screen = ScreenBitmap();
    if (!screen) return;
    presenter.lastPresentMs = display.nowMs();  // frames are spaced by their start
    kit::ComposeFrame(presenter.frame, presenter.palette);
    display.present(presenter.frame.data(), screen->pixWidth, screen->pixHeight,
                    presenter.palette);
    kit::ClearScreenDirty();
    kit::ClearPointerChanged();
    presenter.presentedOnce = true;
    ++presenter.presentedFrames;
}

}  // namespace

namespace kit {

void ComposeFrame(std::vector<uint8_t>& indices, RgbColor palette[256]) {
    const _bitmap* screen = ScreenBitmap();
    const DisplayMode* mode = CurrentDisplayMode();
    if (!screen || !mode) return;
    const _palData* source = DisplayPalette();
    for (int i = 0; i < 256; ++i)
        palette[i] = {To8Bits(source[i].palRed), To8Bits(source[i].palGreen),
                      To8Bits(source[i].palBlue)};
    if (mode->colors == 0) {  // a monochrome screen shows black and white whatever the palette
        palette[0] = {0, 0, 0};
        palette[1] = {255, 255, 255};
    }

    // The pointer gets two entries of its own above the mode's colours; a
    // 256-colour mode has none to spare, so it uses the darkest and lightest.
    const int highest = HighestColorIndex(*mode);
    // In a 256-colour mode these are only starting points for the search; its strict comparisons
    // keep them when no entry is darker or lighter.
    uint8_t black = 254, white = 255;
    if (highest < 254) {
        palette[black] = {0, 0, 0};
        palette[white] = {255, 255, 255};
    } else {
        for (int i = 0; i < 256; ++i) {
            if (Brightness(palette[i]) < Brightness(palette[black])) black = static_cast<uint8_t>(i);
            if (Brightness(palette[i]) > Brightness(palette[white])) white = static_cast<uint8_t>(i);
        }
    }

    const int width = screen->pixWidth, height = screen->pixHeight;
    indices.resize(static_cast<size_t>(width) * height);
    // The highest index doubles as a bit mask: 15 is 0x0F and strips the upper four bits of a
    // screen byte.
    const uint8_t mask = static_cast<uint8_t>(highest);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = screen->rowTable[0][y];
        uint8_t* out = indices.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = row[x] & mask;
    }
    // The pointer goes in after masking, or its index 254 would be cut down to one of the screen's
    // own colours.
    DrawPointer(indices.data(), width, height, black, white);
}

uint32_t MsUntilFrameDue() {
    Display* display = ActiveDisplay();
    // Zero also covers the cases with nothing to present; PresentIfDue can take it as "go" because
    // PresentNow repeats those checks.
    if (!display || !presenter.presenting || !FrameChanged() || !presenter.presentedOnce) return 0;
    // Unsigned subtraction survives a wrap of the 32-bit millisecond count: last 0xFFFFFFFA and
    // now 4 give 10, leaving 6 ms to wait.
    const uint32_t since = display->nowMs() - presenter.lastPresentMs;
    return since < kFrameIntervalMs ? kFrameIntervalMs - since : 0;
}

void PresentIfDue() {
    if (MsUntilFrameDue() == 0) PresentNow();
}

void PresentNow() {
    Display* display = ActiveDisplay();
    if (!display || !presenter.presenting || !FrameChanged()) return;
    Present(*display);
}

void SetPresenting(bool on) {
    presenter.presenting = on;
    if (Display* display = ActiveDisplay()) display->setVisible(on);
    if (on) presenter.presentedOnce = false;  // show the present screen at once
}

uint32_t PresentedFrames() { return presenter.presentedFrames; }

void ResetPresenter() {
    // The frame count and the time of the last present are kept.
    presenter.presenting = true;
    presenter.presentedOnce = false;
}

}  // namespace kit
