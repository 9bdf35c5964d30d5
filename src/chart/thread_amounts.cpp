/*
 * Converts stitch counts into metres of skein and whole skeins to buy, and words the assumptions
 * behind the figures from the same allowance, so both calls need the same settings.
 */
#include "chart/thread_amounts.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr double kMetresPerInch = 0.0254;
}  // namespace

ThreadAmount thread_amount(long full_stitches, double back_stitch_length, double cloth_count,
                           const ThreadAllowance& allowance) {
    // One stitch side in metres: 14-count cloth gives 0.0254 / 14, about 0.0018. The count is a
    // divisor here, as skein_metres is below, so both must be above zero.
    const double side = kMetresPerInch / cloth_count;
    const double sewn = (full_stitches * kSidesPerCrossStitch + back_stitch_length * kBackStitchFactor) * side;
    // A length of the strands stitched together takes that length of each
    // of them; a skein holds kSkeinStrands strands of its length.
    const double metres = sewn * (1 + allowance.waste_percent / 100.0) * allowance.strands / kSkeinStrands;
    // The 1e-9 keeps a quotient that rounding pushed just above a whole number from costing
    // another skein.
    const int skeins = metres > 0 ? static_cast<int>(std::ceil(metres / allowance.skein_metres - 1e-9)) : 0;
    return {metres, skeins};
}

std::string thread_assumptions(double cloth_count, const ThreadAllowance& allowance) {
    // snprintf cuts longer text to 239 characters.
    char text[240];
    std::snprintf(text, sizeof text,
                  "Thread: %d of %d strands on %g-count cloth, skeins of %g m, %d%% added for starting and "
                  "ending; a cross takes 4.83 stitch widths, a back stitch twice its length.",
                  allowance.strands, kSkeinStrands, cloth_count, allowance.skein_metres, allowance.waste_percent);
    return text;
}
