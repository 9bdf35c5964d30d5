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

// The costs of points at threads, each measured once, and every point's
// nearest and second nearest of the chosen threads. Threads that lightness
// alone shows to be farther than a point's second are not measured.
class Differences {
public:
    Differences(const std::vector<WeightedLab>& points, const std::vector<Lab>& thread_labs,
                const std::vector<int>& chosen)
        : points_(points), labs_(thread_labs), chosen_(chosen), costs_(thread_labs.size()) {
        rank();
    }

    // The total cost with colour k's thread exchanged for thread t; a
    // point is measured against t only where t could be nearer than the
    // threads it has without k's.
    double total_with(size_t k, int t) {
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) {
            double cheapest = nearest_[p] == k ? second_cost_[p] : nearest_cost_[p];
            if (lower_cost(p, t) < cheapest) cheapest = std::min(cheapest, cost_at(p, t));
            total += points_[p].weight * cheapest;
        }
        return total;
    }
    double total() const {
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) total += points_[p].weight * nearest_cost_[p];
        return total;
    }
    void exchange(size_t k, int t) {
        chosen_[k] = t;
        rank();
    }
    // The weighted mean of the points nearest to colour k; false without any.
    bool centre_of(size_t k, Lab& centre) const {
        double w = 0;
        centre = {0, 0, 0};
        for (size_t p = 0; p < points_.size(); ++p)
            if (nearest_[p] == k) {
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
    double cost_at(size_t p, int t) {
        std::vector<double>& row = costs_[static_cast<size_t>(t)];
        if (row.empty()) row.assign(points_.size(), kNotMeasured);
        if (row[p] == kNotMeasured) row[p] = cost(ciede2000(points_[p].lab, labs_[static_cast<size_t>(t)]));
        return row[p];
    }
    double lower_cost(size_t p, int t) const {
        return cost(ciede2000_lower_bound(points_[p].lab, labs_[static_cast<size_t>(t)]));
    }

    // Per point, the chosen colours by their lower bounds, measured until
    // the bound passes the second nearest so far; of equals the first
    // colour is the nearest.
    void rank() {
        const size_t n = chosen_.size();
        nearest_.assign(points_.size(), 0);
        second_cost_.assign(points_.size(), std::numeric_limits<double>::max());
        nearest_cost_.assign(points_.size(), std::numeric_limits<double>::max());
        std::vector<std::pair<double, size_t>> bounds(n);
        for (size_t p = 0; p < points_.size(); ++p) {
            for (size_t k = 0; k < n; ++k) bounds[k] = {lower_cost(p, chosen_[k]), k};
            std::sort(bounds.begin(), bounds.end());
            size_t& nearest = nearest_[p];
            double &first = nearest_cost_[p], &second = second_cost_[p];
            for (const auto& [bound, k] : bounds) {
                if (bound > second) break;
                const double c = cost_at(p, chosen_[k]);
                if (c < first || (c == first && k < nearest)) {
                    second = first;
                    first = c;
                    nearest = k;
                } else if (c < second) {
                    second = c;
                }
            }
        }
    }

    const std::vector<WeightedLab>& points_;
    const std::vector<Lab>& labs_;
    std::vector<int> chosen_;
    std::vector<std::vector<double>> costs_;  // by thread, by point; empty until one is measured
    std::vector<size_t> nearest_;             // by point, the colour
    std::vector<double> nearest_cost_, second_cost_;  // by point; the second's is the largest double with one colour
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
