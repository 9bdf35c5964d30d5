// The grid of a gridded source loaded from a picture file: the one the file
// carries when it fits the picture, else deduced from its pixels (grid
// lines, stitch size and stitch counts).
#pragma once
#include <optional>

#include "imagefiles/grid_record.h"

// Fills reduced from the picture of the gridded source window (which has no
// back stitches: a picture carries none) and carried, the grid its file
// holds; sets the identity mapping of pixel values to kept colours and the
// fixed entries of output_palette, and writes output_palette to the display.
void guess_inconfig(const std::optional<GridRecord>& carried = std::nullopt);
// The picture just loaded from path into the gridded source window taken
// as the gridded source: its colours put into the chart's layout, then its
// grid found as guess_inconfig finds it; the kept colours (colormap.count,
// all shown in the chart) are those its stitches use. 0 done; 1 when it
// cannot be one (more colours than a chart keeps): shown, and the window
// closed.
uint8_t take_loaded_source(const char* path);
// The identity mapping of a gridded source's pixel values to kept colours
// (colormap.rank and map), the fixed entries mapping to none.
void set_source_color_mapping();
