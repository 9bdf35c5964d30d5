/*
 * Converts points between a port's local coordinates and its bitmap. A virtual port is first
 * scaled axis by axis from its virtual to its pixel rectangle, then the origin is added;
 * BitmapToLocal takes the same steps backwards and limits the result to 16 bits.
 */
#include "coordinates.h"

#include <algorithm>
#include <cstdint>

namespace kit {
namespace {

// Rounds num / den to the nearest integer (den > 0), halves away from -inf.
int RoundedDiv(int64_t num, int64_t den) {
    int64_t twice = 2 * num + den;
    int64_t q = twice / (2 * den);
    // Division truncates toward zero, so a negative remainder leaves q one too high: -3 / 4 gives
    // -2 / 8 = 0, corrected to -1.
    if (twice % (2 * den) < 0) --q;
    return static_cast<int>(q);
}

// Maps v from [from0, from1] linearly onto [to0, to1], so that the ends meet.
int MapAxis(int v, int from0, int from1, int to0, int to1) {
    int64_t num = static_cast<int64_t>(v - from0) * (to1 - to0);
    int64_t den = from1 - from0;
    // An empty source range would divide by zero.
    if (den == 0) return to0;
    // RoundedDiv needs den > 0, so a reversed source range flips both signs.
    if (den < 0) num = -num, den = -den;
    return to0 + RoundedDiv(num, den);
}

int16_t Clamp16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

}  // namespace

BitmapPoint MapToLocalPixels(const _metaPort* port, int x, int y) {
    if (!port->portVirtual) return {x, y};
    const _rect& v = port->portVirt;
    const _rect& p = port->portRect;
    return {MapAxis(x, v.Xmin, v.Xmax, p.Xmin, p.Xmax), MapAxis(y, v.Ymin, v.Ymax, p.Ymin, p.Ymax)};
}

BitmapPoint MapToBitmap(const _metaPort* port, int x, int y) {
    const BitmapPoint local = MapToLocalPixels(port, x, y);
    return {local.x + port->portOrgn.X, local.y + port->portOrgn.Y};
}

_point BitmapToLocal(const _metaPort* port, int x, int y) {
    int lx = x - port->portOrgn.X;
    int ly = y - port->portOrgn.Y;
    if (port->portVirtual) {
        const _rect& v = port->portVirt;
        const _rect& p = port->portRect;
        lx = MapAxis(lx, p.Xmin, p.Xmax, v.Xmin, v.Xmax);
        ly = MapAxis(ly, p.Ymin, p.Ymax, v.Ymin, v.Ymax);
    }
    return {Clamp16(lx), Clamp16(ly)};
}

}  // namespace kit
