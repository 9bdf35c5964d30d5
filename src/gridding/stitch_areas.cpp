/*
 * Averages a picture's colours over stitches whose edges may cut through pixels. Each side is
 * divided on its own into whole-number shares, and a pixel's weight in a stitch is its column
 * share times its row share. The sums are divided by the full weight only after all of a stitch's
 * pixel rows are in. A call for a band of rows uses the same spans as a call for the whole grid,
 * so both give the same means.
 */
#include "gridding/stitch_areas.h"

#include <algorithm>
#include <cstdint>

std::vector<StitchSpan> stitch_spans(int size, int n) {
    std::vector<StitchSpan> spans(static_cast<size_t>(std::max(n, 0)));
    // Counted in units of 1 / n pixel: stitch i covers [i size, (i + 1) size),
    // pixel x covers [x n, (x + 1) n).
    for (int i = 0; i < n; ++i) {
        // With size 5 and n 2, stitch 0 covers [0, 5): pixels 0, 1, 2 with shares 2, 2, 1. Stitch
        // 1 starts at pixel 2 with shares 1, 2, 2. The products are taken in 64 bits because i *
        // size can outgrow an int.
        const int64_t begin = int64_t{i} * size, end = begin + size;
        StitchSpan& span = spans[static_cast<size_t>(i)];
        span.first = static_cast<int>(begin / n);
        for (int64_t x = span.first; x * n < end; ++x)
            span.shares.push_back(static_cast<int>(std::min((x + 1) * n, end) - std::max(x * n, begin)));
    }
    return spans;
}

std::vector<MeanColor> stitch_means(const FullColorPicture& picture, const StitchGrid& grid) {
    return stitch_means(picture, grid, 0, grid.down);
}

std::vector<MeanColor> stitch_means(const FullColorPicture& picture, const StitchGrid& grid, int first_row,
                                    int row_count) {
    first_row = std::clamp(first_row, 0, std::max(grid.down, 0));
    // Cut to the rows left after first_row, so a band reaching past the grid gives fewer means
    // than asked for.
    row_count = std::clamp(row_count, 0, std::max(grid.down, 0) - first_row);
    std::vector<MeanColor> means(static_cast<size_t>(std::max(grid.across, 0)) * static_cast<size_t>(row_count));
    const std::vector<StitchSpan> columns = stitch_spans(grid.width, grid.across);
    const std::vector<StitchSpan> rows = stitch_spans(grid.height, grid.down);
    // Every stitch's shares add up to width x height.
    const double whole = double(grid.width) * double(grid.height);
    for (int j = first_row; j < first_row + row_count; ++j) {
        MeanColor* row_means = &means[static_cast<size_t>(j - first_row) * static_cast<size_t>(grid.across)];
        const StitchSpan& row = rows[static_cast<size_t>(j)];
        for (size_t dy = 0; dy < row.shares.size(); ++dy) {
            const int y = row.first + static_cast<int>(dy);
            // A grid may reach past the picture; the spans run in order, so the first row outside
            // ends the loop.
            if (y >= picture.height) break;
            const Rgb* pixels = &picture.at(0, y);
            for (int i = 0; i < grid.across; ++i) {
                const StitchSpan& column = columns[static_cast<size_t>(i)];
                int64_t r = 0, g = 0, b = 0;
                for (size_t dx = 0; dx < column.shares.size(); ++dx) {
                    const int x = column.first + static_cast<int>(dx);
                    if (x >= picture.width) break;
                    const int64_t share = column.shares[dx];
                    r += share * pixels[x].r;
                    g += share * pixels[x].g;
                    b += share * pixels[x].b;
                }
                // For 5 x 5 pixels in 2 x 2 stitches, a stitch has 4 whole pixels of weight 4, 4
                // halves of weight 2 and a quarter of weight 1: 25, which is whole.
                const double share = row.shares[dy];
                row_means[i].r += share * double(r);
                row_means[i].g += share * double(g);
                row_means[i].b += share * double(b);
            }
        }
        for (int i = 0; i < grid.across; ++i) {
            row_means[i].r /= whole;
            row_means[i].g /= whole;
            row_means[i].b /= whole;
        }
    }
    return means;
}
