// The back stitches of the gridded source: straight lines between stitch
// corners, drawn over the chart and kept in the pattern file. Corner (0, 0)
// is the top-left corner of the first stitch, (stitches_x, stitches_y) the
// bottom-right corner of the last.
#pragma once
#include <cstdint>
#include <vector>

struct BackStitch {
    int16_t x1, y1, x2, y2;  // stitch corners
    int8_t kept;             // the kept colour it is sewn in
    bool operator==(const BackStitch&) const = default;
};

// Those of the gridded source window; a new gridded source starts without.
extern std::vector<BackStitch> back_stitches;
