// The lightest, darkest and most nearly mid-grey colours of the display's
// palette, used for light backgrounds, dark text and frames.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

extern int16_t lightColor;
extern int16_t darkColor;
extern int16_t greyishColor;

// Recomputes the three from display entries 0 to maxcolor; ties keep the
// lower index.
void set_common_colors();
