// Kit-internal mapping between a port's local (possibly virtual) coordinates
// and its bitmap's coordinates.
#pragma once
#include "kit_types.h"

namespace kit {
// Full-precision bitmap position of a local point (no 16-bit wrap-around).
struct BitmapPoint {
    int x, y;
};
BitmapPoint MapToBitmap(const _metaPort* port, int x, int y);
// Local pixel coordinates (virtual coordinates resolved, origin not applied).
BitmapPoint MapToLocalPixels(const _metaPort* port, int x, int y);

_point BitmapToLocal(const _metaPort* port, int x, int y);
}  // namespace kit
