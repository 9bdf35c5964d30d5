/*
 * Scans the display palette once and keeps the indices of the brightest, the darkest and the
 * closest to mid-grey entry in three global variables; without running graphics they keep their
 * values.
 */
#include "toolkit/common_colors.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolkit/metastuf.h"

int16_t lightColor = 15;
int16_t darkColor = 0;
int16_t greyishColor = 7;

void set_common_colors() {
    if (!GrafixRunning()) return;
    uint32_t lightest = 0;
    uint32_t darkest = UINT32_MAX;
    uint32_t nearestGrey = UINT32_MAX;
    // One read for the whole palette; entries that cannot be read stay black.
    std::vector<_palData> entries(static_cast<std::size_t>(maxcolor) + 1);
    read_palette(entries.data(), 0, maxcolor);
    for (int16_t i = 0; i <= maxcolor; ++i) {
        const _palData& entry = entries[static_cast<std::size_t>(i)];
        const uint32_t sum = uint32_t{entry.palRed} + entry.palGreen + entry.palBlue;
        // In a palette that is black throughout, no sum exceeds 0 and lightColor keeps its earlier
        // value.
        if (sum > lightest) {
            lightest = sum;
            lightColor = i;
        }
        if (sum < darkest) {
            darkest = sum;
            darkColor = i;
        }
        const int32_t dr = entry.palRed - 0x7FFF, dg = entry.palGreen - 0x7FFF, db = entry.palBlue - 0x7FFF;
        // For 16-bit components a difference reaches 0x8000 at most and its square 0x40000000;
        // three of those overflow int32_t but fit uint32_t.
        const uint32_t distance = static_cast<uint32_t>(dr * dr) + static_cast<uint32_t>(dg * dg) +
                                  static_cast<uint32_t>(db * db);
        if (distance < nearestGrey) {
            nearestGrey = distance;
            greyishColor = i;
        }
    }
}
