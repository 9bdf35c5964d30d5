// Images (header + planar rows) and bitmap copies.
#pragma once
#include <cstdint>
#include "kit_types.h"

// Bytes needed for an image of r in the current port's bitmap format.
int32_t ImageSize(const _rect* r);
// Reads r of the current port into an image (alignment 0).
void ReadImage(const _rect* r, void* image);
// Writes an image into r of the current port: as many pixels as r spans,
// taken from the image rows (bytes per row permitting), through the text/pen
// replace rules of the current pen mode; clipped to the port.
void WriteImage(const _rect* r, const void* image);
// Copies srcR of src to dstR of dst, clipped to clipR (in dst coordinates),
// with transfer mode 0-7 (as the pen modes, the source taking the pen's place).
void CopyBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR,
              const _rect* clipR, int16_t mode);
// As CopyBits, scaling srcR to the size of dstR.
void ZoomBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR,
              const _rect* clipR, int16_t mode);
// Moves the pixels of r in the current port by (dx, dy); the uncovered part is
// filled with the back colour.
void ScrollRect(const _rect* r, int16_t dx, int16_t dy);
