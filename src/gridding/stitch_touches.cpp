/*
 * Chooses stitch colours by their difference in CIELAB, and recolours stitches that stand alone.
 * Diffusion walks the stitches in reading order and feeds each one's error forward through a
 * buffer, so its result depends on that order. The clean-up compares against a copy of the
 * indices, so its result does not. In both, a stitch's index, its mean and its place in the grid
 * share one position, and the indices refer to the same list of colours.
 */
#include "gridding/stitch_touches.h"

#include <limits>

#include "gridding/color_difference.h"
#include "gridding/lab_clusters.h"

bool stitch_dither = false;
bool clean_stitches = false;

namespace {

std::vector<Lab> labs_of(const std::vector<Rgb>& colors) {
    std::vector<Lab> labs;
    for (const Rgb& c : colors) labs.push_back(srgb_to_lab(c.r, c.g, c.b));
    return labs;
}

Lab lab_of(const MeanColor& m) { return srgb_real_to_lab(m.r, m.g, m.b); }

void carry(std::vector<Lab>& error, size_t at, const Lab& e, double share) {
    error[at].L += e.L * share;
    error[at].a += e.a * share;
    error[at].b += e.b * share;
}

}  // namespace

std::vector<uint8_t> diffused_colors(const std::vector<MeanColor>& means, int across,
                                     const std::vector<Rgb>& colors) {
    const std::vector<Lab> labs = labs_of(colors);
    std::vector<uint8_t> stitches(means.size(), 0);
    if (across < 1 || labs.empty()) return stitches;
    std::vector<Lab> error(means.size(), Lab{0, 0, 0});
    const size_t width = static_cast<size_t>(across), rows = means.size() / width;
    for (size_t j = 0; j < rows; ++j)
        for (size_t i = 0; i < width; ++i) {
            const size_t at = j * width + i;
            const Lab mean = lab_of(means[at]);
            // Everything carried to this stitch has arrived by now, since its left neighbour and
            // the row above come earlier in the walk.
            const Lab wanted = {mean.L + error[at].L, mean.a + error[at].a, mean.b + error[at].b};
            const int c = nearest_centre(wanted, labs);
            stitches[at] = static_cast<uint8_t>(c);
            const Lab& got = labs[static_cast<size_t>(c)];
            // Measured from the wanted colour, not the mean, so that error received is passed on
            // too. With black and white and greys of L 40, the first stitch takes black and
            // carries 40 * 7 / 16 = 17.5 to the right; the next wants 57.5, takes white and
            // carries on from -42.5.
            const Lab e = {wanted.L - got.L, wanted.a - got.a, wanted.b - got.b};
            // Shares that would leave the grid are dropped; without the tests at the sides they
            // would land in a stitch at the opposite edge.
            if (i + 1 < width) carry(error, at + 1, e, 7.0 / 16);
            if (j + 1 < rows) {
                if (i > 0) carry(error, at + width - 1, e, 3.0 / 16);
                carry(error, at + width, e, 5.0 / 16);
                if (i + 1 < width) carry(error, at + width + 1, e, 1.0 / 16);
            }
        }
    return stitches;
}

int clean_confetti(std::vector<uint8_t>& stitches, int across, const std::vector<MeanColor>& means,
                   const std::vector<Rgb>& colors) {
    if (across < 1) return 0;
    const std::vector<Lab> labs = labs_of(colors);
    // In a single row 1 2 1, changing the first in place would give the middle a neighbour of its
    // own colour and spare it. Judged on the copy, all three are alone.
    const std::vector<uint8_t> before = stitches;
    const size_t width = static_cast<size_t>(across), rows = before.size() / width;
    int changed = 0;
    for (size_t j = 0; j < rows; ++j)
        for (size_t i = 0; i < width; ++i) {
            const size_t at = j * width + i;
            std::vector<uint8_t> around;
            if (i > 0) around.push_back(before[at - 1]);
            if (i + 1 < width) around.push_back(before[at + 1]);
            if (j > 0) around.push_back(before[at - width]);
            if (j + 1 < rows) around.push_back(before[at + width]);
            // A grid of one stitch has no neighbours, so it is left as it is.
            bool alone = !around.empty();
            for (uint8_t c : around) alone = alone && c != before[at];
            if (!alone) continue;
            const Lab mean = lab_of(means[at]);
            double best = std::numeric_limits<double>::max();
            // On equal differences the earlier neighbour wins, in the order left, right, above,
            // below.
            for (uint8_t c : around)
                if (const double d = ciede2000(mean, labs[c]); d < best) {
                    best = d;
                    stitches[at] = c;
                }
            ++changed;
        }
    return changed;
}
