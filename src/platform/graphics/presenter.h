// Kit-internal: puts the screen, with the pointer over it, on the display.
#pragma once
#include <cstdint>
#include <vector>
#include "display.h"

namespace kit {
// The frame as the user sees it: screen pixels (masked to the mode's colours)
// with the pointer drawn over them when shown, and the palette in 8-bit channels.
void ComposeFrame(std::vector<uint8_t>& indices, RgbColor palette[256]);
// Presents when the frame changed and at least a frame interval (about 1/60 s)
// passed since the last one.
void PresentIfDue();
// Presents when the frame changed, however recently the last one went out
// (before delaying, or when the backend asks).
void PresentNow();
// How long a changed frame must still wait to keep to the frame rate; 0 when
// it may go out now or nothing changed.
uint32_t MsUntilFrameDue();
// SetDisplay: off stops presenting and hides the frame.
void SetPresenting(bool on);
// Frames presented since the kit started (for measurements).
uint32_t PresentedFrames();
// Forgets the last frame (a new screen): the next present always goes out.
void ResetPresenter();
}  // namespace kit
