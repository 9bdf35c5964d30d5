#include "gridding/gridded_source.h"

#include <utility>
#include <vector>

#include "gridding/source_layout.h"
#include "model/back_stitches.h"
#include "model/min_max.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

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

// Without grid lines, from the whole picture: the largest block size that
// divides the picture and makes every block one colour. differs[i] tells
// whether line i (a column, or a row) differs from line i - 1. 0 when only
// 1 fits: stitches of one pixel, or blocks that do not tile the picture.
int16_t whole_block_size(const std::vector<bool>& differs) {
    const int size = static_cast<int>(differs.size());
    for (int block = size; block > 1; --block) {
        if (size % block != 0) continue;
        bool fits = true;
        for (int i = 1; i < size && fits; ++i) fits = i % block == 0 || !differs[i];
        if (fits) return static_cast<int16_t>(block);
    }
    return 0;
}

// How the lines of a picture (its columns, or its rows) differ: whether line
// i differs from line i - 1 anywhere, and whether some pixel differs from
// both its neighbours along the axis (a stitch one pixel wide).
struct LineDifferences {
    std::vector<bool> differs;
    bool single_pixel = false;
};

// The columns and rows of the current port's picture.
void find_differences(int width, int height, LineDifferences& columns, LineDifferences& rows) {
    columns.differs.assign(static_cast<size_t>(width), false);
    rows.differs.assign(static_cast<size_t>(height), false);
    const size_t w = static_cast<size_t>(width);
    std::vector<uint8_t> row(w), above(w), two_above(w);
    for (int y = 0; y < height; ++y) {
        GetPixelRow(0, static_cast<int16_t>(y), static_cast<int16_t>(width), row.data());
        for (size_t x = 1; x < w; ++x) {
            const bool left_differs = row[x] != row[x - 1];
            columns.differs[x] = columns.differs[x] || left_differs;
            columns.single_pixel = columns.single_pixel || (left_differs && x + 1 < w && row[x] != row[x + 1]);
        }
        rows.differs[size_t(y)] = y > 0 && row != above;
        for (size_t x = 0; x < w && y >= 2 && !rows.single_pixel; ++x)
            rows.single_pixel = above[x] != two_above[x] && above[x] != row[x];
        std::swap(two_above, above);
        above = row;
    }
}

// One axis of a picture without grid lines: whole blocks, counted exactly,
// where they tile it; stitches of one pixel where no larger block does and a
// pixel stands alone; else the shortest run along its edge, with the count
// of a picture that closes with a grid line.
void deduce_axis(const LineDifferences& lines, int16_t run, int16_t size, int16_t& stitch_size, int16_t& stitches) {
    int16_t block = whole_block_size(lines.differs);
    if (block == 0 && (lines.single_pixel || run == 1)) block = 1;
    stitch_size = block > 0 ? block : run;
    stitches = static_cast<int16_t>(block > 0 ? size / block : (size - 1) / run);
}

void deduce_without_lines() {
    LineDifferences columns, rows;
    find_differences(reduced.width, reduced.height, columns, rows);
    // A picture one pixel wide or high has no run to measure.
    deduce_axis(columns, MAX(1, shortest_run(reduced.width, true)), reduced.width, reduced.stitch_size_x,
                reduced.stitches_x);
    deduce_axis(rows, MAX(1, shortest_run(reduced.height, false)), reduced.height, reduced.stitch_size_y,
                reduced.stitches_y);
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

void guess_inconfig(const std::optional<GridRecord>& carried) {
    set_source_color_mapping();
    back_stitches.clear();

    const Window& source = windowarray[kSourceWindow];
    _metaPort* previous;
    change_port(source.port, &previous);
    reduced.width = reduced.stitches_x = source.bitmap_width;
    reduced.height = reduced.stitches_y = source.bitmap_height;
    reduced.stitch_size_x = reduced.stitch_size_y = 1;
    reduced.origin_x = reduced.origin_y = 0;

    if (carried && grid_fits(*carried, reduced.width, reduced.height)) {
        reduced.stitches_x = static_cast<int16_t>(carried->stitches_x);
        reduced.stitches_y = static_cast<int16_t>(carried->stitches_y);
        reduced.stitch_size_x = static_cast<int16_t>(carried->stitch_size_x);
        reduced.stitch_size_y = static_cast<int16_t>(carried->stitch_size_y);
        reduced.grid_lines = carried->grid_lines ? 1 : 0;
    } else if (GetPixel(0, 0) == 0) {
        // Black in the top-left corner is taken for the corner of a grid;
        // the last column and row are the closing line.
        reduced.grid_lines = 1;
        reduced.stitch_size_x = grid_spacing(reduced.width, true);
        reduced.stitch_size_y = grid_spacing(reduced.height, false);
        reduced.stitches_x = static_cast<int16_t>((reduced.width - 1) / reduced.stitch_size_x);
        reduced.stitches_y = static_cast<int16_t>((reduced.height - 1) / reduced.stitch_size_y);
    } else {
        reduced.grid_lines = 0;
        deduce_without_lines();
    }
    SetPort(previous);

    set_fixed_chart_entries(output_palette);
    write_palette(output_palette, 0, last_chart_index());
}

uint8_t take_loaded_source(const char* path) {
    const std::optional<GridRecord> carried = read_grid_record(path);
    const int kept = fit_source_to_chart_layout(path, carried);
    if (kept < 0) {
        close_window(&windowarray[kSourceWindow]);
        show_err(msg);
        return 1;
    }
    guess_inconfig(carried);
    // The chart, its exports and its form count the colours this source's
    // stitches use, not those an earlier import kept, and show them all.
    if (kept > 0) {
        colormap.count = static_cast<uint8_t>(kept);
        for (int k = 0; k < kMaxKeptColors; ++k) out_config.color_on[k] = k < kept;
    }
    return 0;
}
