/*
 * Keeps the winning colour index of each stitch block for one group of 32 stitch columns at a
 * time. color answers from that table and calls count_group when the column lies in another group,
 * so returning to an earlier group counts it again. count_group reads through GetPixelRow, so the
 * picture's port has to be current at that moment.
 */
#include "gridding/block_colors.h"

#include <algorithm>

#include "platform/graphics/kit.h"

namespace {

constexpr int kColorIndices = 256;

}  // namespace

BlockColors::BlockColors(int16_t w, int16_t h, int16_t across, int16_t down, int16_t size_x, int16_t size_y)
    : w_(w), h_(h), across_(across), down_(down), size_x_(size_x), size_y_(size_y),
      colors_(static_cast<size_t>(kGroupColumns) * std::max<int16_t>(down, 0)),
      row_(static_cast<size_t>(std::max<int16_t>(w, 0))),
      counts_(static_cast<size_t>(kGroupColumns) * kColorIndices) {}

uint8_t BlockColors::color(int i, int j) {
    const int first = i - i % kGroupColumns;
    if (first != group_) count_group(first);
    // Column 37 is in the group starting at 32, so its colours begin at entry 5 * down_.
    return colors_[static_cast<size_t>(i - first) * static_cast<size_t>(down_) + static_cast<size_t>(j)];
}

void BlockColors::count_group(int first) {
    group_ = first;
    const int columns = std::min(kGroupColumns, across_ - first);
    int x0[kGroupColumns], width[kGroupColumns];
    int left = w_, right = 0;  // the pixels the group's blocks span
    for (int c = 0; c < columns; ++c) {
        x0[c] = stitch_start(w_, first + c, across_);
        // A width of 10 with 3 stitches and size_x 5 gives starts 0, 3 and 6 and widths 5, 5 and
        // 4: blocks may overlap.
        width[c] = std::clamp(w_ - x0[c], 0, static_cast<int>(size_x_));
        left = std::min(left, x0[c]);
        right = std::max(right, x0[c] + width[c]);
    }
    // Without columns or pixels, left is still w_ and right 0, which would make the length read
    // below negative.
    if (right <= left) right = left;
    for (int j = 0; j < down_; ++j) {
        const int y0 = stitch_start(h_, j, down_);
        const int rows = std::clamp(h_ - y0, 0, static_cast<int>(size_y_));
        unsigned all_bits[kGroupColumns] = {};  // no index above it occurs in the block
        for (int y = y0; y < y0 + rows; ++y) {
            GetPixelRow(static_cast<int16_t>(left), static_cast<int16_t>(y), static_cast<int16_t>(right - left),
                        row_.data());
            for (int c = 0; c < columns; ++c) {
                int32_t* histogram = &counts_[static_cast<size_t>(c) * kColorIndices];
                const uint8_t* pixel = &row_[static_cast<size_t>(x0[c] - left)];
                for (int x = 0; x < width[c]; ++x) {
                    ++histogram[pixel[x]];
                    // Indices 5 and 8 give 13, so entries 0 to 13 are searched and cleared below.
                    all_bits[c] |= pixel[x];
                }
            }
        }
        for (int c = 0; c < columns; ++c) {
            int32_t* histogram = &counts_[static_cast<size_t>(c) * kColorIndices];
            unsigned best = 0;
            // A block without pixels has only zero counts and gets index 0.
            for (unsigned index = 1; index <= all_bits[c]; ++index)
                if (histogram[index] > histogram[best]) best = index;
            colors_[static_cast<size_t>(c) * static_cast<size_t>(down_) + static_cast<size_t>(j)] =
                static_cast<uint8_t>(best);
            std::fill(histogram, histogram + all_bits[c] + 1, 0);  // cleared for the next block
        }
    }
}
