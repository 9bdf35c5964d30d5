// Best colours for the import picture: chosen from its full colours (or its
// display colours when it has no others) for the stitches of its present
// grid, they become the colours of its display picture, ranked and kept like
// any picture's colours, so that the colour reduction dialog works on them.
// Import processing then gives each stitch the one nearest its mean colour.
#pragma once
#include <cstdint>
#include <vector>

#include "gridding/thread_colors.h"

// How a loaded import's colours are first chosen: by itself, Best colours
// for a picture whose colours were reduced to the display's at loading (a
// photo, not a designer's own few flat colours) and the most frequent
// colours for others; or always the one the user last chose instead.
enum class ImportColorRule { automatic, best, frequent };
extern ImportColorRule import_color_rule;

// Whether the import takes Best colours unless told otherwise, by the rule.
bool best_colors_by_default();

// n colours (no more than can be kept), threads' when threads are given:
// the display picture is repainted in them, they fill the first entries of
// load_palette and all are kept.
void choose_import_best_colors(int n, const std::vector<Thread>& threads);

// After the grid has changed: Best colours that are still the kept colours
// as they were chosen (the user changed nothing in them) are chosen again
// for the stitches of the new grid, as many of them.
void follow_grid_with_best_colors(const std::vector<Thread>& threads);

// By stitch of the import's grid, row by row, the colour index (one of the
// Best colours) nearest its mean colour; with stitch_dither or
// clean_stitches (stitch_touches.h) touched as they say.
std::vector<uint8_t> import_best_stitches();
