/*
 * Proposes the previous picture's grid for a new one. The count across and the stitch shape carry
 * over, while the stitch sizes and the count down are worked out from the new picture's own
 * pixels.
 */
#include "gridding/last_grid.h"

#include <algorithm>
#include <cmath>

LastGrid last_grid_of(const Dimensions& picture) {
    return {picture.stitches_x, picture.stitches_y, picture.stitch_size_x, picture.stitch_size_y};
}

Dimensions with_last_grid(Dimensions picture, const LastGrid& last) {
    if (last.stitches_x < 1 || last.stitches_y < 1 || last.stitch_size_x < 1 || last.stitch_size_y < 1 ||
        picture.width < 1 || picture.height < 1)
        return picture;
    if (last.stitch_size_x == 1 && last.stitch_size_y == 1) {
        // No grid: one stitch per pixel.
        picture.stitches_x = picture.width;
        picture.stitches_y = picture.height;
        picture.stitch_size_x = picture.stitch_size_y = 1;
        return picture;
    }
    // Never more stitches than pixels across, which keeps the stitch width from dividing down to
    // 0.
    picture.stitches_x = std::min(last.stitches_x, picture.width);
    picture.stitch_size_x = static_cast<int16_t>(picture.width / picture.stitches_x);
    // Last 10 x 20 stitches, 100 across, on 850 x 600 pixels: width 8, shape 2, height 16 and 37
    // stitches down.
    const double shape = double(last.stitch_size_y) / last.stitch_size_x;
    const long down = std::lround(picture.stitch_size_x * shape);
    picture.stitch_size_y = static_cast<int16_t>(std::clamp<long>(down, 1, picture.height));
    picture.stitches_y = static_cast<int16_t>(picture.height / picture.stitch_size_y);
    return picture;
}
