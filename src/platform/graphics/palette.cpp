#include "palette.h"

#include <algorithm>

#include "display_modes.h"
#include "screen.h"

const _palData kStandardColors[16] = {
    {0x0000, 0x0000, 0x0000}, {0x0000, 0x0000, 0xA800}, {0x0000, 0xA800, 0x0000},
    {0x0000, 0xA800, 0xA800}, {0xA800, 0x0000, 0x0000}, {0xA800, 0x0000, 0xA800},
    {0xA800, 0x5400, 0x0000}, {0xA800, 0xA800, 0xA800}, {0x5400, 0x5400, 0x5400},
    {0x5400, 0x5400, 0xFFFF}, {0x5400, 0xFFFF, 0x5400}, {0x5400, 0xFFFF, 0xFFFF},
    {0xFFFF, 0x5400, 0x5400}, {0xFFFF, 0x5400, 0xFFFF}, {0xFFFF, 0xFFFF, 0x5400},
    {0xFFFF, 0xFFFF, 0xFFFF},
};

// There is one kind of palette, so the type argument is accepted as it is.
// entries[0] always stands for entry `first`; entries outside 0..255 and
// beyond the current mode's colours are skipped.

namespace {

constexpr int kPaletteEntries = 256;

int ModeColors() {
    const DisplayMode* mode = CurrentDisplayMode();
    if (!mode) return kPaletteEntries;
    return std::min(HighestColorIndex(*mode) + 1, kPaletteEntries);
}

}  // namespace

void ReadPalette(int16_t /*type*/, int16_t first, int16_t last, _palData* entries) {
    if (!entries) return;
    const _palData* palette = kit::DisplayPalette();
    const int hi = std::min<int>(last, ModeColors() - 1);
    for (int i = std::max<int>(first, 0); i <= hi; ++i) entries[i - first] = palette[i];
}

void WritePalette(int16_t /*type*/, int16_t first, int16_t last, const _palData* entries) {
    if (!entries) return;
    _palData* palette = kit::DisplayPalette();
    const int hi = std::min<int>(last, ModeColors() - 1);
    for (int i = std::max<int>(first, 0); i <= hi; ++i) palette[i] = entries[i - first];
    kit::MarkScreenDirty();
}
