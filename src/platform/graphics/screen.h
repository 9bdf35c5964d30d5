// Kit-internal state of the screen shared by drawing and presentation.
#pragma once
#include "kit_types.h"
#include "display.h"

namespace kit {
// The display's palette as 16-bit channels (256 entries).
_palData* DisplayPalette();
// Set whenever a drawing operation changes the screen bitmap's pixels or the
// palette changes; cleared when a frame is presented.
void MarkScreenDirty();
bool ScreenDirty();
void ClearScreenDirty();
// The open backend, or null.
Display* ActiveDisplay();
}  // namespace kit
