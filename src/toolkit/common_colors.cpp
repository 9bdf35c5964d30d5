/*
 * Picks palette entries by brightness: the lightest, darkest and greyest colours, and the ground
 * and ink pair for the chrome. set_common_colors reads the display palette once, scans it and
 * stores the results in globals, leaving the pair to chrome_colors. The scan goes by the plain sum
 * of the channels and the pair by luminance, so darkColor and chrome.ground may differ.
 * release_chrome does not change the pair itself; the next set_common_colors does.
 */
#include "toolkit/common_colors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graphics/palette.h"
#include "toolkit/metastuf.h"

int16_t lightColor = 15;
int16_t darkColor = 0;
int16_t greyishColor = 7;
ChromeColors chrome;

namespace {

bool chrome_held = false;

// WCAG's relative luminance of an entry.
double luminance(const _palData& entry) {
    const auto linear = [](uint16_t channel) {
        const double c = channel / 65535.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(entry.palRed) + 0.7152 * linear(entry.palGreen) + 0.0722 * linear(entry.palBlue);
}

constexpr int kStandardGround = 0, kStandardInk = 15;
constexpr double kReadableContrast = 4.5;

}  // namespace

ChromeColors chrome_colors(const _palData* entries, int count) {
    // Entry 15 must exist to be tested, so a palette of fewer than 16 entries gets the default
    // pair 0 and 15.
    if (count <= kStandardInk) return {};
    const double ground = luminance(entries[kStandardGround]), ink = luminance(entries[kStandardInk]);
    if ((ink + 0.05) / (ground + 0.05) >= kReadableContrast) return {};
    ChromeColors c;
    // Both start values lie outside the luminance range of 0 to 1, so entry 0 sets both, and the
    // strict comparisons below keep the lower index on a tie.
    double darkest = 2, lightest = -1;
    for (int i = 0; i < count; ++i) {
        const double l = luminance(entries[i]);
        if (l < darkest) {
            darkest = l;
            c.ground = static_cast<int16_t>(i);
        }
        if (l > lightest) {
            lightest = l;
            c.ink = static_cast<int16_t>(i);
        }
    }
    return c;
}

bool has_readable_pair(const _palData* entries, int count) {
    double darkest = 2, lightest = -1;
    for (int i = 0; i < count; ++i) {
        const double l = luminance(entries[i]);
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
    }
    return count > 0 && (lightest + 0.05) / (darkest + 0.05) >= kReadableContrast;
}

int16_t standard_ink_on(int16_t ground) {
    const double l = luminance(kStandardColors[ground & 15]);
    // With black at luminance 0 and white at 1, the two contrasts are equal near a luminance of
    // 0.18; lighter grounds get black text and darker ones white.
    const double on_black = (l + 0.05) / (luminance(kStandardColors[kStandardGround]) + 0.05);
    const double on_white = (luminance(kStandardColors[kStandardInk]) + 0.05) / (l + 0.05);
    return on_black >= on_white ? kStandardGround : kStandardInk;
}

void hold_chrome(ChromeColors c) {
    chrome = c;
    chrome_held = true;
}

void release_chrome() { chrome_held = false; }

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
        if (sum > lightest) {
            lightest = sum;
            lightColor = i;
        }
        if (sum < darkest) {
            darkest = sum;
            darkColor = i;
        }
        // A channel lies at most 32768 from the middle, so a square is at most 2^30 and fits a
        // signed 32-bit product. The sum of three can reach 3221225472, which needs the unsigned
        // type; hence the casts before adding.
        const int32_t dr = entry.palRed - 0x7FFF, dg = entry.palGreen - 0x7FFF, db = entry.palBlue - 0x7FFF;
        const uint32_t distance = static_cast<uint32_t>(dr * dr) + static_cast<uint32_t>(dg * dg) +
                                  static_cast<uint32_t>(db * db);
        if (distance < nearestGrey) {
            nearestGrey = distance;
            greyishColor = i;
        }
    }
    if (!chrome_held) chrome = chrome_colors(entries.data(), maxcolor + 1);
}
