/*
 * Tries factors from the largest down and takes the first one the grid allows, judged by stitch
 * counts before stitch sizes; with neither known, only 1 passes.
 */
#include "imagefiles/picture_reduction.h"

bool reduction_allowed(const PixelsNeeded& need, int width, int height, int factor) {
    if (factor == 1) return true;
    // A side of 100 over 10 stitches passes at factor 2 (50 / 10 = 5) but not at 3 (34 / 10 = 3).
    if (need.stitches_x > 0 && need.stitches_y > 0)
        return reduced_side(width, factor) / need.stitches_x >= kPixelsPerStitch &&
               reduced_side(height, factor) / need.stitches_y >= kPixelsPerStitch;
    if (need.stitch_size_x > 0 && need.stitch_size_y > 0)
        return width % factor == 0 && height % factor == 0 && need.stitch_size_x % factor == 0 &&
               need.stitch_size_y % factor == 0 && need.stitch_size_x / factor >= kPixelsPerStitch &&
               need.stitch_size_y / factor >= kPixelsPerStitch;
    return false;
}

int largest_reduction(const PixelsNeeded& need, int width, int height, int most) {
    for (int factor = most; factor > 1; --factor)
        if (reduction_allowed(need, width, height, factor)) return factor;
    return 1;
}
