// How a chart too large for one sheet is cut into pages: runs of at most a
// page's stitches, each after the first beginning with the last stitches of
// the one before, so that the stitcher finds the place again.
#pragma once
#include <vector>

// One run of stitches along one direction of the chart.
struct PageSpan {
    int first;    // first stitch, from 0
    int count;    // stitches on the page
    int repeated; // the first `repeated` of them are also on the page before
};

// The runs that cover stitches 0 to total - 1 with at most per_page each,
// neighbours sharing `overlap` stitches (lowered to per_page - 1 when it
// would leave no progress). Empty when total or per_page is below 1.
std::vector<PageSpan> page_spans(int total, int per_page, int overlap);
