// The lightest, darkest and most nearly mid-grey colours of the display's
// palette, used for light backgrounds, dark text and frames.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

extern int16_t lightColor;
extern int16_t darkColor;
extern int16_t greyishColor;

// The ground and ink of the screen's chrome: window frames, title bars and
// close boxes, the menu bar and its menus, the screen between windows.
// Entries 0 and 15 where they read as dark ground and light ink (a WCAG
// contrast of at least 4.5:1), as the standard palette has them; on a
// picture's palette that lacks them, its darkest and lightest entries, so
// that titles stay readable without a picture's colour being changed.
struct ChromeColors {
    int16_t ground = 0, ink = 15;
    bool operator==(const ChromeColors& other) const { return ground == other.ground && ink == other.ink; }
};
extern ChromeColors chrome;
// For entries 0 to count - 1 of a palette (count at most 256).
ChromeColors chrome_colors(const _palData* entries, int count);
// While held, the chrome stays c whatever palette is written (for drawing
// the whole screen in the colours of the palette it ends with).
void hold_chrome(ChromeColors c);
void release_chrome();

// Whether some two of entries 0 to count - 1 read as text on ground (a WCAG
// contrast of at least 4.5:1).
bool has_readable_pair(const _palData* entries, int count);

// Black (0) or white (15) of the standard colours, whichever text on the
// standard colour `ground` reads better in.
int16_t standard_ink_on(int16_t ground);

// Recomputes the three and the chrome from display entries 0 to maxcolor;
// ties keep the lower index.
void set_common_colors();
