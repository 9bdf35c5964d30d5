/*
 * Defines the record of the last chart's squares and two readers that split each row into bar
 * columns and piece columns.
 */
#include "model/chart_stitches.h"

#include "model/chart_colors.h"

ChartStitches chart_stitches;

std::vector<uint8_t> ChartStitches::piece() const {
    std::vector<uint8_t> piece;
    piece.reserve(static_cast<size_t>(piece_width()) * static_cast<size_t>(height));
    for (int r = 0; r < height; ++r) {
        // With width 12 and bars 2, row 1 starts at value 12 and its piece at 14.
        const auto row = values.begin() + static_cast<std::ptrdiff_t>(r) * width;
        piece.insert(piece.end(), row + bars, row + width);
    }
    return piece;
}

bool ChartStitches::bars_blank() const {
    for (int r = 0; r < height; ++r)
        for (int q = 0; q < bars; ++q)
            if (values[static_cast<size_t>(r) * width + q] != kWhiteIndex) return false;
    return true;
}
