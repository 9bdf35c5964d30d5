/*
 * Answers colour queries from a cache that holds one group of stitch columns. color() recounts
 * only when the column asked for lies outside that group, and count_group() then overwrites the
 * same buffers. Pixels are read from the current port, so the picture's port must be set whenever
 * a new group begins. Going back and forth between groups recounts at every switch.
 */
#include "gridding/block_colors.h"

#include <algorithm>
#include <cstdint>

#include "platform/graphics/kit.h"

namespace {

constexpr int kColorIndices = 256;

// The blocks along one side: where n stitches divide it, as they have always
// been sampled (block pixels from each stitch's start, cut to the picture);
// elsewhere each stitch's equal share, so that no part of the picture is left out.
std::vector<StitchSpan> block_spans(int size, int n, int block) {
    if (n < 1 || size % n != 0) return stitch_spans(size, n);
    std::vector<StitchSpan> spans;
    for (int i = 0; i < n; ++i) {
        // With size 12, n 4 and block 5 the last stitch starts at 9 and is cut to 3 pixels. Each
        // pixel weighs 1.
        const int start = stitch_start(size, i, n);
        spans.push_back({start, std::vector<int>(static_cast<size_t>(std::clamp(size - start, 0, block)), 1)});
    }
    return spans;
}

}  // namespace

BlockColors::BlockColors(int16_t w, int16_t h, int16_t across, int16_t down, int16_t size_x, int16_t size_y)
    : down_(down), columns_(block_spans(w, across, size_x)), rows_(block_spans(h, down, size_y)),
      colors_(static_cast<size_t>(kGroupColumns) * std::max<int16_t>(down, 0)),
      row_(static_cast<size_t>(std::max<int16_t>(w, 0))),
      counts_(static_cast<size_t>(kGroupColumns) * kColorIndices) {}

// Column 37 belongs to the group starting at 32 and is its column 5. group_ starts at -1, so the
// first call always counts.
uint8_t BlockColors::color(int i, int j) {
    const int first = i - i % kGroupColumns;
    if (first != group_) count_group(first);
    return colors_[static_cast<size_t>(i - first) * static_cast<size_t>(down_) + static_cast<size_t>(j)];
}

void BlockColors::count_group(int first) {
    group_ = first;
    // The last group may be narrower: of 70 columns, the one starting at 64 has 6.
    const int columns = std::min(kGroupColumns, static_cast<int>(columns_.size()) - first);
    int left = INT16_MAX, right = 0;  // the pixels the group's blocks span
    for (int c = 0; c < columns; ++c) {
        const StitchSpan& span = columns_[static_cast<size_t>(first + c)];
        left = std::min(left, span.first);
        right = std::max(right, span.first + static_cast<int>(span.shares.size()));
    }
    // Without columns left is still INT16_MAX; this makes the width 0 instead of negative.
    if (right <= left) right = left;
    for (int j = 0; j < down_; ++j) {
        const StitchSpan& rows = rows_[static_cast<size_t>(j)];
        unsigned all_bits[kGroupColumns] = {};  // no index above it occurs in the block
        for (size_t dy = 0; dy < rows.shares.size(); ++dy) {
            GetPixelRow(static_cast<int16_t>(left), static_cast<int16_t>(rows.first + static_cast<int>(dy)),
                        static_cast<int16_t>(right - left), row_.data());
            for (int c = 0; c < columns; ++c) {
                const StitchSpan& span = columns_[static_cast<size_t>(first + c)];
                int64_t* histogram = &counts_[static_cast<size_t>(c) * kColorIndices];
                const uint8_t* pixel = &row_[static_cast<size_t>(span.first - left)];
                for (size_t x = 0; x < span.shares.size(); ++x) {
                    // A pixel with share 2 across and 3 down adds 6.
                    histogram[pixel[x]] += int64_t{span.shares[x]} * rows.shares[dy];
                    all_bits[c] |= pixel[x];
                }
            }
        }
        for (int c = 0; c < columns; ++c) {
            int64_t* histogram = &counts_[static_cast<size_t>(c) * kColorIndices];
            unsigned best = 0;
            // The OR is never below the largest index: 5 and 10 give 15, so the scan stops there.
            // An empty block yields index 0.
            for (unsigned index = 1; index <= all_bits[c]; ++index)
                if (histogram[index] > histogram[best]) best = index;
            colors_[static_cast<size_t>(c) * static_cast<size_t>(down_) + static_cast<size_t>(j)] =
                static_cast<uint8_t>(best);
            std::fill(histogram, histogram + all_bits[c] + 1, 0);  // cleared for the next block
        }
    }
}
