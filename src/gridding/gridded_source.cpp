#include "gridding/gridded_source.h"

#include "model/back_stitches.h"
#include "model/min_max.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

namespace {

// A pixel of the current port's picture: the one `along` pixels along row
// `across`, or along column `across`.
int pixel_at(int along, int across, bool along_row) {
    const int16_t x = static_cast<int16_t>(along_row ? along : across);
    const int16_t y = static_cast<int16_t>(along_row ? across : along);
    return GetPixel(x, y);
}

// With grid lines: the first position from 1 of a black pixel on line 1
// (line 0 is itself a grid line), looking no further than size / 2 + 2.
int16_t grid_spacing(int16_t size, bool along_row) {
    const int limit = (size >> 1) + 2;
    int at = 1;
    while (at < limit && pixel_at(at, 1, along_row) != 0) ++at;
    return static_cast<int16_t>(at);
}

// Without grid lines: the shortest run of equal pixels along line 0, at most
// size / 2; the last run, which reaches the edge, is not measured.
int16_t shortest_run(int16_t size, bool along_row) {
    int best = size >> 1, run = 1;
    for (int at = 1; at <= size - 2; ++at) {
        if (pixel_at(at, 0, along_row) == pixel_at(at - 1, 0, along_row)) {
            ++run;
        } else {
            if (run < best) best = run;
            run = 1;
        }
    }
    return static_cast<int16_t>(best);
}

}  // namespace

void set_source_color_mapping() {
    // A pixel value of a gridded source stands for the kept colour the
    // chart's convention gives it; the fixed entries stand for none.
    for (int i = 0; i < kChartColors; ++i) {
        colormap.rank[i] = static_cast<uint8_t>(i);
        colormap.map[i] = static_cast<int16_t>(kept_color_at(i));
    }
}

void guess_inconfig() {
    set_source_color_mapping();
    back_stitches.clear();

    const Window& source = windowarray[kSourceWindow];
    _metaPort* previous;
    change_port(source.port, &previous);
    reduced.width = reduced.stitches_x = source.bitmap_width;
    reduced.height = reduced.stitches_y = source.bitmap_height;
    reduced.stitch_size_x = reduced.stitch_size_y = 1;
    reduced.origin_x = reduced.origin_y = 0;

    // Black in the top-left corner is taken for the corner of a grid.
    reduced.grid_lines = GetPixel(0, 0) == 0;
    if (reduced.grid_lines) {
        reduced.stitch_size_x = grid_spacing(reduced.width, true);
        reduced.stitch_size_y = grid_spacing(reduced.height, false);
    } else {
        // A picture one pixel wide or high has no run to measure.
        reduced.stitch_size_x = MAX(1, shortest_run(reduced.width, true));
        reduced.stitch_size_y = MAX(1, shortest_run(reduced.height, false));
    }
    // With grid lines the last column and row are the closing line.
    reduced.stitches_x = static_cast<int16_t>((reduced.width - 1) / reduced.stitch_size_x);
    reduced.stitches_y = static_cast<int16_t>((reduced.height - 1) / reduced.stitch_size_y);
    SetPort(previous);

    set_fixed_chart_entries(output_palette);
    write_palette(output_palette, 0, last_chart_index());
}
