// Kit-internal state of the screen shared by drawing and presentation.
#pragma once
#include <memory>
#include "kit_types.h"
#include "display.h"
#include "display_modes.h"

namespace kit {
// The display's palette as 16-bit channels (256 entries).
_palData* DisplayPalette();
// Set whenever a drawing operation changes the screen bitmap's pixels or the
// palette changes; cleared when a frame is presented.
void MarkScreenDirty();
bool ScreenDirty();
void ClearScreenDirty();
// Drawing on any bitmap (the screen or off-screen): a loop that draws
// between polls is busy, not idle. MarkScreenDirty counts as drawing too.
void NoteDrawing();
// Counts drawing; presenting does not reset it, so the event queue can tell
// whether anything was drawn between two polls.
uint32_t DrawingCount();
// The open backend, or null.
Display* ActiveDisplay();

// Used by InitGrafix / StopGrafix: the screen bitmap of a mode (cleared to
// colour 0, the standard palette loaded) and the backend showing it.
void CreateScreen(const DisplayMode& mode);
void DestroyScreen();
void SetActiveDisplay(std::unique_ptr<Display> display);
}  // namespace kit
