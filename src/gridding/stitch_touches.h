// Two optional touches on the Best colours of the stitches, both off unless
// asked for: error diffusion at stitch level, which spreads each stitch's
// difference from its colour (in CIELAB) onto the stitches after it so that
// areas between two colours show both in the right share; and the clean-up
// of confetti, single stitches whose colour none of their four neighbours
// has, which a stitcher would have to start and end a thread for.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/stitch_areas.h"
#include "model/full_colors.h"

// By stitch (row by row, across stitches a row), the index in colors of
// the colour nearest (CIEDE2000) to its mean plus the difference carried to
// it from the stitches before (Floyd and Steinberg's shares, left to right).
std::vector<uint8_t> diffused_colors(const std::vector<MeanColor>& means, int across,
                                     const std::vector<Rgb>& colors);

// Gives every confetti stitch the colour of one of its neighbours, the one
// nearest (CIEDE2000) to its mean; all are judged on the colours as they
// came. The number of stitches changed.
int clean_confetti(std::vector<uint8_t>& stitches, int across, const std::vector<MeanColor>& means,
                   const std::vector<Rgb>& colors);

// The settings of the tool's --stitch-dither and --clean (off).
extern bool stitch_dither;
extern bool clean_stitches;
