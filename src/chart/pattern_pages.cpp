/*
 * Walks along the chart in steps of per_page - overlap until a run reaches the end.
 */
#include "chart/pattern_pages.h"

#include <algorithm>

std::vector<PageSpan> page_spans(int total, int per_page, int overlap) {
    std::vector<PageSpan> spans;
    if (total < 1 || per_page < 1) return spans;
    overlap = std::clamp(overlap, 0, per_page - 1);
    const int step = per_page - overlap;
    // 250 stitches, 100 a page, overlap 10: runs start at 0, 90 and 180, the last holding 70.
    for (int first = 0;; first += step) {
        const int count = std::min(per_page, total - first);
        spans.push_back({first, count, first == 0 ? 0 : overlap});
        if (first + count >= total) break;
    }
    return spans;
}
