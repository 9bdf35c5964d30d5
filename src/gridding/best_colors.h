// Best colours: the kept colours of a photo-like picture chosen to make the
// chart look like it. The stitches' mean colours are clustered in CIELAB
// (k-means++ seeded, weighted by how many stitches share a colour), the
// centres refined for the CIEDE2000 difference, and with a maker's threads
// turned into distinct threads that give the least difference. Every stitch
// then takes the colour nearest (CIEDE2000) to its mean.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/stitch_areas.h"
#include "gridding/thread_colors.h"
#include "model/full_colors.h"

struct BestColors {
    std::vector<Rgb> colors;        // at most n, those with the most stitches first
    std::vector<uint8_t> stitches;  // by stitch (row by row): its index in colors
};

// n: the colours wanted, 1 to 255; fewer come back when fewer stitches
// differ. With threads (a maker's), every colour is a thread's, no two the same.
BestColors choose_best_colors(const FullColorPicture& picture, const StitchGrid& grid, int n,
                              const std::vector<Thread>& threads);
// The colours alone, for stitches of these mean colours, those that most
// stitches take first.
std::vector<Rgb> best_colors(const std::vector<MeanColor>& means, int n, const std::vector<Thread>& threads);

// By stitch, the index of the colour nearest (CIEDE2000) to its mean.
std::vector<uint8_t> nearest_colors(const std::vector<MeanColor>& means, const std::vector<Rgb>& colors);
