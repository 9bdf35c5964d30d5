// Rectangle and point arithmetic.
#pragma once
#include "kit_types.h"

void SetRect(_rect* r, int16_t xmin, int16_t ymin, int16_t xmax, int16_t ymax);
void OffsetRect(_rect* r, int16_t dx, int16_t dy);
// Shrinks by dx, dy on each side; negative values grow.
void InsetRect(_rect* r, int16_t dx, int16_t dy);
// 1 when the point is inside (edges included), else 0.
int16_t PtInRect(const _point* p, const _rect* r);
void DupRect(const _rect* src, _rect* dst);
int16_t EqualPt(const _point* a, const _point* b);
// Non-zero when a and b overlap; the overlap goes to out (may be null).
int16_t InceptRect(const _rect* a, const _rect* b, _rect* out);
