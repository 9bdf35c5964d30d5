// Images (header + planar rows) and bitmap copies.
#pragma once
#include <cstdint>
#include "kit_types.h"

// Bytes needed for an image of r in the current port's bitmap format.
int32_t ImageSize(const _rect* r);
// Reads r of the current port into an image (alignment 0, the bitmap's bits
// and planes, imBytes = (width x bits + 7) / 8); pixels off the bitmap read 0.
void ReadImage(const _rect* r, void* image);
// Writes an image into r of the current port: as many pixels as r spans,
// taken from the image rows (bytes per row and rows permitting), in the image's
// own alignment, bits and planes, through the pen mode; clipped to the port.
void WriteImage(const _rect* r, const void* image);
// Copies srcR of src to dstR of dst (bitmap coordinates; the smaller size of the
// two), clipped to clipR (in dst coordinates; may be null) and both bitmaps,
// with transfer mode 0-7 (as the pen modes, the source taking the pen's place).
// Overlapping copies within one bitmap come out right.
void CopyBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR,
              const _rect* clipR, int16_t mode);
// As CopyBits, scaling srcR to the size of dstR.
void ZoomBits(_bitmap* src, _bitmap* dst, const _rect* srcR, const _rect* dstR,
              const _rect* clipR, int16_t mode);
// Moves the pixels of r in the current port to r offset by (dx, dy), clipped to
// the port; the part of r they leave is filled with the back colour.
void ScrollRect(const _rect* r, int16_t dx, int16_t dy);
