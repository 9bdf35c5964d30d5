// The grid last chosen for an import, proposed again for the next picture:
// the same number of stitches across, with stitches of the same shape, or
// no grid when none was chosen.
#pragma once
#include <cstdint>

#include "model/dimensions.h"

struct LastGrid {
    int16_t stitches_x = 0, stitches_y = 0;
    int16_t stitch_size_x = 0, stitch_size_y = 0;
};

// The import's grid as it was chosen.
LastGrid last_grid_of(const Dimensions& picture);
// picture (its width and height set) with the grid last proposes for it:
// picture unchanged when last holds a count or size below 1.
Dimensions with_last_grid(Dimensions picture, const LastGrid& last);
