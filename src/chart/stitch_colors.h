// The gridded source read stitch by stitch: by rows for the chart renderer,
// and as kept colours for the exports that describe the chart without
// drawing it.
#pragma once
#include <cstdint>
#include <vector>

#include "model/back_stitches.h"

// The whole piece the chart shows: the gridded source repeated as
// pattern_repeat says, in stitches.
int piece_stitches_x();
int piece_stitches_y();

// The pixels of stitch row r of the piece, one for each of the first
// pixels.size() stitches, each read at the middle of its stitch in the
// gridded source window (the repeat it falls in read as the source): the
// one sample point of a stitch for the chart and the exports alike.
void read_stitch_row(int r, std::vector<int32_t>& pixels);

// The pixel of every stitch of the piece, row by row from the top, read
// where the renderer reads it. Empty without the window.
std::vector<int32_t> stitch_pixels();
// The same as kept colours; -1 where the pixel is no kept colour's.
std::vector<int> stitch_kept_colors();

// Where an export reads the piece's stitches: the gridded source (its
// exports, the tool) or the output chart, with the touch-ups made on it
// (model/chart_stitches.h).
enum class PieceStitches { kGriddedSource, kOutputChart };
// Whether the Output window is open on a drawn chart.
bool chart_drawn();
// The chart's stitches without its colour bars as kept colours, row by row
// from the top (chart_stitches.piece_width() across); -1 where a square is no
// kept colour's. Empty without a drawn chart.
std::vector<int> chart_kept_colors();

// The back stitches of the piece: the source's in every repeat.
std::vector<BackStitch> piece_back_stitches();
