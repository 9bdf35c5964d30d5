// Kit-internal mapping between a port's local (possibly virtual) coordinates
// and its bitmap's coordinates.
#pragma once
#include "kit_types.h"

namespace kit {
_point LocalToBitmap(const _metaPort* port, int x, int y);
_point BitmapToLocal(const _metaPort* port, int x, int y);
}  // namespace kit
