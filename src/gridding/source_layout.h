// A picture loaded as a gridded source from a file another program wrote
// holds pixel values of its own (a palette in another order, or colours
// numbered as they first occur), not the chart's convention of grid lines at
// 0 and kept colour k at kept_color_index(k). Laid out, its grid lines are
// found by their place and its stitches' colours become kept colours, the
// most used first, as the colour analysis ranks an import's: a copy of one
// of our sources made by another program gives the chart the source gives.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "imagefiles/grid_record.h"
#include "model/full_colors.h"

struct SourcePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> values;     // row by row
    std::array<Rgb, 256> colours{};  // the colour each value stands for
};

// Whether every value already follows the chart's convention: 0 in black
// (a grid line), or a kept colour's index no higher than last_index. Our own
// sources and pictures drawn by hand in the chart's indices do.
bool follows_chart_layout(const SourcePicture& picture, int last_index);

struct LaidOutSource {
    std::vector<Rgb> kept;        // kept colour k's colour, the most stitched first
    std::vector<uint8_t> values;  // 0 on grid lines, else kept_color_index(k); empty past kMaxKeptColors
};

// The picture in the chart's layout. Its grid lines are those of the
// carried grid where it fits the picture with lines, else a lattice of one
// colour the pixels show (from the top-left corner, one pixel wide, every so
// many pixels to a closing line); a stitch of that colour stays a stitch.
// The other colours are ranked by how many pixels they cover, equal ones by
// where they first appear from the top left, never by their file's order.
LaidOutSource lay_out_source(const SourcePicture& picture, const std::optional<GridRecord>& carried);

// The picture of the gridded source window put into the chart's layout
// where it does not follow it, its colours into output_palette; path names
// the file in the message. Gives how many kept colours its stitches reach
// (the highest used + 1; 0 for none), or -1 with the reason in msg when it
// has more colours than a chart keeps.
int fit_source_to_chart_layout(const char* path, const std::optional<GridRecord>& carried);
