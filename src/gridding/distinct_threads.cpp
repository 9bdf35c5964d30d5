#include "gridding/distinct_threads.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// The threads each colour tries in its place, nearest to its points first.
constexpr int kCandidates = 5;
constexpr int kExchangeRounds = 2;

// What a point's difference to its thread costs: more than in proportion,
// so that a few stitches far off count for more than many a little off (a
// chart is judged by its worst parts too).
double cost(double difference) { return difference * std::sqrt(difference); }

constexpr double kNotMeasured = -1;
constexpr double kFar = std::numeric_limits<double>::max();
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// A point's nearest and second nearest of the chosen colours (slots), by
// their distances; of equals the first slot is the nearest.
struct Ranked {
    size_t nearest = kNone, second = kNone;
    double nearest_d = kFar, second_d = kFar;

    void consider(size_t k, double d) {
        if (d < nearest_d || (d == nearest_d && k < nearest)) {
            second = nearest;
            second_d = nearest_d;
            nearest = k;
            nearest_d = d;
        } else if (d < second_d) {
            second = k;
            second_d = d;
        }
    }
};

// The differences of points to threads, each measured once, and every
// point's nearest and second nearest of the chosen threads. A thread that
// the lower bound shows to be farther than what a point has is not measured.
class Differences {
public:
    Differences(const std::vector<WeightedLab>& points, const std::vector<Lab>& thread_labs,
                const std::vector<int>& chosen)
        : points_(points), labs_(thread_labs), chosen_(chosen), differences_(thread_labs.size()),
          ranked_(points.size()), costs_(points.size()) {
        for (size_t p = 0; p < points_.size(); ++p) rank(p);
    }

    // The total cost with colour k's thread exchanged for thread t; a
    // point is measured against t only where t could be nearer than the
    // threads it has without k's.
    double total_with(size_t k, int t) {
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) {
            const bool without_nearest = ranked_[p].nearest == k;
            const double nearest = without_nearest ? ranked_[p].second_d : ranked_[p].nearest_d;
            double cheapest = without_nearest ? costs_[p].second : costs_[p].nearest;
            if (could_be_nearer(p, t, nearest)) {
                const double d = difference(p, t);
                if (d < nearest) cheapest = cost(d);
            }
            total += points_[p].weight * cheapest;
        }
        return total;
    }
    double total() const {
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) total += points_[p].weight * costs_[p].nearest;
        return total;
    }
    // Only the points that had colour k's thread nearest or second are
    // ranked anew; the others keep theirs or take t.
    void exchange(size_t k, int t) {
        chosen_[k] = t;
        for (size_t p = 0; p < points_.size(); ++p) {
            Ranked& r = ranked_[p];
            if (r.nearest == k || r.second == k) {
                rank(p);
            } else if (could_be_nearer(p, t, r.second_d)) {
                r.consider(k, difference(p, t));
                price(p);
            }
        }
    }
    // The weighted mean of the points nearest to colour k; false without any.
    bool centre_of(size_t k, Lab& centre) const {
        double w = 0;
        centre = {0, 0, 0};
        for (size_t p = 0; p < points_.size(); ++p)
            if (ranked_[p].nearest == k) {
                w += points_[p].weight;
                centre.L += points_[p].weight * points_[p].lab.L;
                centre.a += points_[p].weight * points_[p].lab.a;
                centre.b += points_[p].weight * points_[p].lab.b;
            }
        if (w <= 0) return false;
        centre = {centre.L / w, centre.a / w, centre.b / w};
        return true;
    }
    const std::vector<int>& chosen() const { return chosen_; }

private:
    const Lab& lab_of(int t) const { return labs_[static_cast<size_t>(t)]; }
    double difference(size_t p, int t) {
        std::vector<double>& row = differences_[static_cast<size_t>(t)];
        if (row.empty()) row.assign(points_.size(), kNotMeasured);
        if (row[p] == kNotMeasured) row[p] = ciede2000(points_[p].lab, lab_of(t));
        return row[p];
    }
    // Whether thread t may be as near to point p as the difference d (as
    // near, so that the first of equals is found); the lightness with the
    // largest S_L decides most points at no cost.
    bool could_be_nearer(size_t p, int t, double d) const {
        if (d == kFar) return true;
        const double dL = std::fabs(points_[p].lab.L - lab_of(t).L);
        if (dL > d * kLargestLightnessWeight) return false;
        return ciede2000_lower_bound_squared(points_[p].lab, lab_of(t)) <= d * d;
    }
    // The two chosen threads nearest in CIELAB are measured first; they set
    // what the others must be below to be measured.
    void rank(size_t p) {
        const Lab& lab = points_[p].lab;
        Ranked in_lab;  // by squared distances in CIELAB
        for (size_t k = 0; k < chosen_.size(); ++k) {
            const Lab& q = lab_of(chosen_[k]);
            in_lab.consider(k, (q.L - lab.L) * (q.L - lab.L) + (q.a - lab.a) * (q.a - lab.a) +
                                   (q.b - lab.b) * (q.b - lab.b));
        }
        Ranked r;
        for (size_t k : {in_lab.nearest, in_lab.second})
            if (k != kNone) r.consider(k, difference(p, chosen_[k]));
        for (size_t k = 0; k < chosen_.size(); ++k)
            if (k != in_lab.nearest && k != in_lab.second && could_be_nearer(p, chosen_[k], r.second_d))
                r.consider(k, difference(p, chosen_[k]));
        ranked_[p] = r;
        price(p);
    }
    void price(size_t p) { costs_[p] = {cost(ranked_[p].nearest_d), cost(ranked_[p].second_d)}; }

    const std::vector<WeightedLab>& points_;
    const std::vector<Lab>& labs_;
    std::vector<int> chosen_;
    std::vector<std::vector<double>> differences_;  // by thread, by point; empty until one is measured
    std::vector<Ranked> ranked_;                    // by point
    struct Costs {
        double nearest, second;
    };
    std::vector<Costs> costs_;  // by point, of its ranked differences
};

// The threads by their difference to lab, nearest first (the first of
// equals), at most count of them, none of those taken. A thread whose
// lightness alone puts it past the count found so far is not measured.
std::vector<int> nearest_threads(const Lab& lab, const std::vector<Lab>& thread_labs, size_t count,
                                 const std::vector<bool>& taken) {
    std::vector<std::pair<double, int>> bounds;
    for (size_t t = 0; t < thread_labs.size(); ++t)
        if (!taken[t]) bounds.push_back({ciede2000_lower_bound(lab, thread_labs[t]), static_cast<int>(t)});
    std::sort(bounds.begin(), bounds.end());
    std::vector<std::pair<double, int>> nearest;  // (difference, thread), ordered
    for (const auto& [bound, t] : bounds) {
        if (nearest.size() == count && bound > nearest.back().first) break;
        const std::pair<double, int> found{ciede2000(lab, thread_labs[static_cast<size_t>(t)]), t};
        nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), found), found);
        if (nearest.size() > count) nearest.pop_back();
    }
    std::vector<int> threads;
    for (const auto& [difference, t] : nearest) threads.push_back(t);
    return threads;
}

std::vector<int> first_choice(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres,
                              const std::vector<Lab>& thread_labs) {
    std::vector<double> weight(centres.size(), 0);
    for (const WeightedLab& p : points) weight[static_cast<size_t>(nearest_centre(p.lab, centres))] += p.weight;
    std::vector<size_t> order(centres.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return weight[x] > weight[y]; });
    std::vector<int> chosen(centres.size(), -1);
    std::vector<bool> taken(thread_labs.size(), false);
    for (size_t k : order)
        for (int t : nearest_threads(centres[k], thread_labs, 1, taken)) {
            taken[static_cast<size_t>(t)] = true;
            chosen[k] = t;
        }
    chosen.erase(std::remove(chosen.begin(), chosen.end(), -1), chosen.end());
    return chosen;
}

}  // namespace

std::vector<int> distinct_threads(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres,
                                  const std::vector<Lab>& thread_labs) {
    if (points.empty() || centres.empty() || thread_labs.empty()) return {};
    Differences differences(points, thread_labs, first_choice(points, centres, thread_labs));
    double total = differences.total();
    const std::vector<bool> none_taken(thread_labs.size(), false);
    for (int round = 0; round < kExchangeRounds; ++round) {
        bool better = false;
        for (size_t k = 0; k < differences.chosen().size(); ++k) {
            Lab centre;
            if (!differences.centre_of(k, centre)) continue;
            for (int t : nearest_threads(centre, thread_labs, kCandidates, none_taken)) {
                const std::vector<int>& chosen = differences.chosen();
                if (std::find(chosen.begin(), chosen.end(), t) != chosen.end()) continue;
                const double with_t = differences.total_with(k, t);
                if (with_t < total - 1e-9) {
                    differences.exchange(k, t);
                    total = with_t;
                    better = true;
                }
            }
        }
        if (!better) break;
    }
    return differences.chosen();
}
