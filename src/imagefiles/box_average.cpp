/*
 * Adds incoming rows into one row of per-block sums, then turns these into finished pixels and
 * clears them whenever a block row is complete. The caller must add exactly height rows.
 */
#include "imagefiles/box_average.h"

#include <algorithm>

BoxAverage::BoxAverage(int width, int height, int factor, std::vector<uint8_t>& out)
    : width_(width), height_(height), factor_(factor), reduced_width_((width + factor - 1) / factor),
      sums_(size_t(reduced_width_) * 4), out_(out) {
    out_.assign(size_t(reduced_width_) * size_t((height + factor - 1) / factor) * 4, 0);
}

void BoxAverage::add_row(const uint8_t* rgba) {
    for (int x = 0; x < width_; ++x) {
        const uint8_t* p = rgba + size_t(x) * 4;
        uint64_t* s = &sums_[size_t(x / factor_) * 4];
        s[0] += uint64_t(p[0]) * p[3];
        s[1] += uint64_t(p[1]) * p[3];
        s[2] += uint64_t(p[2]) * p[3];
        s[3] += p[3];
    }
    ++rows_in_;
    // The last block row may be shorter: with height 7 and factor 3, it is complete after one row,
    // as 2 * 3 + 1 = 7.
    if (rows_in_ == factor_ || row_ * factor_ + rows_in_ == height_) emit_row();
}

void BoxAverage::emit_row() {
    uint8_t* row = out_.data() + size_t(row_) * size_t(reduced_width_) * 4;
    for (int i = 0; i < reduced_width_; ++i) {
        uint64_t* s = &sums_[size_t(i) * 4];
        const uint64_t pixels = uint64_t(std::min(factor_, width_ - i * factor_)) * uint64_t(rows_in_);
        const uint64_t alpha = s[3];
        // Dividing by the summed alpha undoes the weighting, and adding half of it rounds to
        // nearest. A wholly transparent block has no colour to recover and gets 0.
        for (int c = 0; c < 3; ++c) row[size_t(i) * 4 + size_t(c)] = alpha ? uint8_t((s[c] + alpha / 2) / alpha) : 0;
        row[size_t(i) * 4 + 3] = uint8_t((alpha + pixels / 2) / pixels);
        std::fill(s, s + 4, 0);
    }
    rows_in_ = 0;
    ++row_;
}
