/*
 * Does arithmetic on points and inclusive 16-bit rectangles in the caller's storage, keeping no
 * state of its own.
 */
#include "rects.h"

#include <algorithm>

void SetRect(_rect* r, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax) {
    *r = {xmin, ymin, xmax, ymax};
}

void OffsetRect(_rect* r, int16_t dx, int16_t dy) {
    r->Xmin = static_cast<int16_t>(r->Xmin + dx);
    r->Xmax = static_cast<int16_t>(r->Xmax + dx);
    r->Ymin = static_cast<int16_t>(r->Ymin + dy);
    r->Ymax = static_cast<int16_t>(r->Ymax + dy);
}

void InsetRect(_rect* r, int16_t dx, int16_t dy) {
    // An inset of more than half the size crosses the edges: 0..4 inset by 3 becomes 3..1, which
    // contains no point for PtInRect.
    r->Xmin = static_cast<int16_t>(r->Xmin + dx);
    r->Xmax = static_cast<int16_t>(r->Xmax - dx);
    r->Ymin = static_cast<int16_t>(r->Ymin + dy);
    r->Ymax = static_cast<int16_t>(r->Ymax - dy);
}

int16_t PtInRect(const _point* p, const _rect* r) {
    return p->X >= r->Xmin && p->X <= r->Xmax && p->Y >= r->Ymin && p->Y <= r->Ymax;
}

void DupRect(const _rect* src, _rect* dst) { *dst = *src; }

int16_t EqualPt(const _point* a, const _point* b) { return a->X == b->X && a->Y == b->Y; }

int16_t InceptRect(const _rect* a, const _rect* b, _rect* out) {
    // Built in a local first, so out may be the same rectangle as a or b. A shared edge counts as
    // overlap: 0..4 and 4..9 meet at 4.
    const _rect overlap{std::max(a->Xmin, b->Xmin), std::max(a->Ymin, b->Ymin),
                        std::min(a->Xmax, b->Xmax), std::min(a->Ymax, b->Ymax)};
    const bool meets = overlap.Xmin <= overlap.Xmax && overlap.Ymin <= overlap.Ymax;
    // Written even when the two do not meet, then with crossed edges.
    if (out) *out = overlap;
    return meets;
}
