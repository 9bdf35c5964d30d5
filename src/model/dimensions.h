// How an image is divided into stitches.
#pragma once
#include <cstdint>

struct Dimensions {
    int16_t stitches_x;     // stitches across
    int16_t stitches_y;     // stitches down
    int16_t stitch_size_x;  // pixels per stitch across, grid line included
    int16_t stitch_size_y;  // pixels per stitch down
    int16_t width;          // pixels the stitches are laid over
    int16_t height;
    int16_t origin_x;       // first stitch's left edge inside the image
    int16_t origin_y;       // first stitch's top edge inside the image
    uint8_t grid_lines;     // 1: a one-pixel grid line separates the stitches
};
