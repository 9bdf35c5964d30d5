// A knitting gauge: stitches and rows to 10 cm. A knitted stitch is wider
// than it is tall (at 22 stitches and 30 rows it is 30:22), so a chart for
// knitting lays stitches of that shape over the picture and draws squares
// of that shape, and the knitted piece keeps the picture's proportions.
#pragma once
#include <optional>
#include <string_view>

#include "model/dimensions.h"

struct KnittingGauge {
    int stitches, rows;  // to 10 cm, each 1 to 999
    // A stitch's width to its height.
    double aspect() const { return double(rows) / stitches; }
};

// "S/R" as people write a gauge; nothing for any other text.
std::optional<KnittingGauge> gauge_from_text(std::string_view text);

// With d's stitches across (and its picture size) kept, the stitches down
// and both stitch sizes that give stitches of the gauge's shape.
void fit_rows_to_gauge(Dimensions& d, const KnittingGauge& gauge);

// Chart squares of the gauge's shape, in pixels with their grid line: the
// pair nearest its aspect whose shorter side is 8 to 16, the smallest of
// equally near ones (15 x 11 for 22 stitches and 30 rows).
void gauge_square(const KnittingGauge& gauge, int& square_x, int& square_y);
