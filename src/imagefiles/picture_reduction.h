// How much smaller than its file a picture may be decoded when the grid it
// will be divided into is known before loading: each stitch must keep at
// least kPixelsPerStitch pixels across and down, so that its most frequent
// colour still stands for its block. A decoder that can reduce (JPEG by its
// DCT scaling) takes the largest whole factor that this allows.
#pragma once

constexpr int kPixelsPerStitch = 4;

// The grid to be laid: stitches across and down, or a stitch's size in the
// file's pixels; all zero, the picture is wanted at its size.
struct PixelsNeeded {
    int stitches_x = 0, stitches_y = 0;
    int stitch_size_x = 0, stitch_size_y = 0;
};

// A side of the picture divided by factor, rounded up, as the decoders
// reduce it.
inline int reduced_side(int side, int factor) { return (side + factor - 1) / factor; }

// Whether a picture of width x height pixels may be divided by factor (its
// reduced sides rounded up): the stitches keep enough pixels, and a stitch
// size given in the file's pixels stays a whole number of reduced pixels on
// a picture that the factor divides, so that the grid falls where it falls
// on the whole picture.
bool reduction_allowed(const PixelsNeeded& need, int width, int height, int factor);

// The largest factor up to most that need allows (1 when none does), for a
// decoder that can reduce by any whole factor.
int largest_reduction(const PixelsNeeded& need, int width, int height, int most);
