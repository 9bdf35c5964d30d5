#include "gridding/lab_clusters.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr int kRestarts = 2;
constexpr int kLloydRounds = 40;
constexpr int kCiede2000Rounds = 3;

double squared_distance(const Lab& p, const Lab& q) {
    const double dl = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dl * dl + da * da + db * db;
}

int nearest_euclidean(const Lab& lab, const std::vector<Lab>& centres) {
    int best = 0;
    double best_d = std::numeric_limits<double>::max();
    for (size_t k = 0; k < centres.size(); ++k) {
        const double d = squared_distance(lab, centres[k]);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// A uniform number in [0, total) from the engine alone, so that the seeding
// is the same with every standard library.
double uniform(std::mt19937& engine, double total) { return double(engine()) / 4294967296.0 * total; }

// k-means++: the first centre by weight, each next one by weight times its
// squared distance to the nearest centre so far.
std::vector<Lab> seeded_centres(const std::vector<WeightedLab>& points, int n, uint32_t seed) {
    std::mt19937 engine(seed);
    std::vector<double> nearest(points.size(), std::numeric_limits<double>::max());
    std::vector<Lab> centres;
    while (static_cast<int>(centres.size()) < n) {
        double total = 0;
        for (size_t p = 0; p < points.size(); ++p)
            total += points[p].weight * (centres.empty() ? 1.0 : nearest[p]);
        if (total <= 0) break;  // every point is a centre already
        double pick = uniform(engine, total);
        size_t chosen = points.size() - 1;
        for (size_t p = 0; p < points.size(); ++p) {
            pick -= points[p].weight * (centres.empty() ? 1.0 : nearest[p]);
            if (pick < 0) {
                chosen = p;
                break;
            }
        }
        centres.push_back(points[chosen].lab);
        for (size_t p = 0; p < points.size(); ++p)
            nearest[p] = std::min(nearest[p], squared_distance(points[p].lab, centres.back()));
    }
    return centres;
}

// One round: every point to its nearest centre (by the given rule), every
// centre to its points' weighted mean; a centre without points stays.
template <typename Nearest>
bool move_centres(const std::vector<WeightedLab>& points, std::vector<Lab>& centres, std::vector<int>& owner,
                  Nearest nearest) {
    bool changed = false;
    std::vector<WeightedLab> sums(centres.size(), WeightedLab{{0, 0, 0}, 0});
    for (size_t p = 0; p < points.size(); ++p) {
        const int k = nearest(points[p].lab, centres);
        changed = changed || k != owner[p];
        owner[p] = k;
        WeightedLab& s = sums[static_cast<size_t>(k)];
        s.lab.L += points[p].weight * points[p].lab.L;
        s.lab.a += points[p].weight * points[p].lab.a;
        s.lab.b += points[p].weight * points[p].lab.b;
        s.weight += points[p].weight;
    }
    for (size_t k = 0; k < centres.size(); ++k)
        if (sums[k].weight > 0)
            centres[k] = {sums[k].lab.L / sums[k].weight, sums[k].lab.a / sums[k].weight,
                          sums[k].lab.b / sums[k].weight};
    return changed;
}

double total_squared(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres) {
    double total = 0;
    for (const WeightedLab& p : points)
        total += p.weight * squared_distance(p.lab, centres[static_cast<size_t>(nearest_euclidean(p.lab, centres))]);
    return total;
}

std::vector<Lab> lloyd(const std::vector<WeightedLab>& points, int n, uint32_t seed) {
    std::vector<Lab> centres = seeded_centres(points, n, seed);
    std::vector<int> owner(points.size(), -1);
    for (int round = 0; round < kLloydRounds; ++round)
        if (!move_centres(points, centres, owner, nearest_euclidean)) break;
    return centres;
}

}  // namespace

int nearest_centre(const Lab& lab, const std::vector<Lab>& centres) {
    if (centres.empty()) return 0;
    // The nearest in CIELAB is most often the nearest by CIEDE2000 too: from
    // its difference on, most centres are ruled out by the lower bound. The
    // others are taken as a scan in order would (the first of equals).
    int best = nearest_euclidean(lab, centres);
    double best_d = ciede2000_squared(lab, centres[static_cast<size_t>(best)]);
    for (size_t k = 0; k < centres.size(); ++k) {
        if (static_cast<int>(k) == best) continue;
        // The lightness with the largest S_L rules out most at no cost.
        const double dL = lab.L - centres[k].L;
        if (dL * dL > best_d * (kLargestLightnessWeight * kLargestLightnessWeight) ||
            ciede2000_lower_bound_squared(lab, centres[k]) > best_d)
            continue;
        const double d = ciede2000_squared(lab, centres[k]);
        if (d < best_d || (d == best_d && static_cast<int>(k) < best)) {
            best_d = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

std::vector<Lab> cluster_centres(const std::vector<WeightedLab>& points, int n) {
    std::vector<Lab> best;
    double best_total = std::numeric_limits<double>::max();
    for (int restart = 0; restart < kRestarts; ++restart) {
        std::vector<Lab> centres = lloyd(points, n, static_cast<uint32_t>(restart + 1));
        const double total = total_squared(points, centres);
        if (total < best_total) {
            best_total = total;
            best = std::move(centres);
        }
    }
    std::vector<int> owner(points.size(), -1);
    for (int round = 0; round < kCiede2000Rounds; ++round)
        if (!move_centres(points, best, owner, nearest_centre)) break;
    return best;
}
