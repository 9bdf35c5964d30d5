// The grid of a gridded source loaded from a picture file, deduced from its
// pixels: grid lines, stitch size and stitch counts.
#pragma once

// Fills reduced from the picture of the gridded source window (which has no
// back stitches: a picture carries none), sets the
// identity mapping of pixel values to kept colours and the fixed entries of
// output_palette, and writes output_palette to the display.
void guess_inconfig();
// The identity mapping of a gridded source's pixel values to kept colours
// (colormap.rank and map), the fixed entries mapping to none.
void set_source_color_mapping();
