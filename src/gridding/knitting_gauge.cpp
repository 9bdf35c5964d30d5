/*
 * Parses a gauge text into two counts, whose ratio then sets the rows of a grid and the sides of a
 * chart square.
 */
#include "gridding/knitting_gauge.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr int kMostPerTenCm = 999;
constexpr int kShortestSide = 8, kLongestShortSide = 16;

std::optional<int> count_of(std::string_view text) {
    int value = 0;
    const auto [past, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "22/30/1" fails here: its second part leaves "/1"
    // unread.
    if (ec != std::errc() || past != text.data() + text.size() || value < 1 || value > kMostPerTenCm)
        return std::nullopt;
    return value;
}
}  // namespace

std::optional<KnittingGauge> gauge_from_text(std::string_view text) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto stitches = count_of(text.substr(0, slash)), rows = count_of(text.substr(slash + 1));
    if (!stitches || !rows) return std::nullopt;
    return KnittingGauge{*stitches, *rows};
}

void fit_rows_to_gauge(Dimensions& d, const KnittingGauge& gauge) {
    if (d.stitches_x < 1 || d.width < 1 || d.height < 1) return;
    // Rows of height h' = width / stitches_x / aspect keep the proportions.
    const double rows = double(d.stitches_x) * d.height / d.width * gauge.aspect();
    // At 100 stitches over 400 x 300 pixels, gauge 22/30 gives 102.27, so 102 rows; the cap at the
    // height leaves each row at least one pixel.
    d.stitches_y = static_cast<int16_t>(std::clamp(std::lround(rows), 1L, long(d.height)));
    // More stitches than pixels would divide to 0.
    d.stitch_size_x = static_cast<int16_t>(std::max(1, d.width / d.stitches_x));
    d.stitch_size_y = static_cast<int16_t>(std::max(1, d.height / d.stitches_y));
}

void gauge_square(const KnittingGauge& gauge, int& square_x, int& square_y) {
    const double aspect = gauge.aspect();
    double best = 1e9;
    for (int shorter = kShortestSide; shorter <= kLongestShortSide; ++shorter) {
        const int longer = static_cast<int>(std::lround(shorter * std::max(aspect, 1 / aspect)));
        const int x = aspect >= 1 ? longer : shorter, y = aspect >= 1 ? shorter : longer;
        const double off = std::abs(double(x) / y - aspect) / aspect;
        // The margin keeps rounding noise from replacing an equally near smaller pair: aspect 1
        // stays 8 x 8, though every later size fits exactly too.
        if (off < best - 1e-12) {
            best = off;
            square_x = x;
            square_y = y;
        }
    }
}
