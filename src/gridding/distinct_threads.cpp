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

// The cost of every point at every chosen thread, and each point's
// nearest and second nearest of them.
class Differences {
public:
    Differences(const std::vector<WeightedLab>& points, const std::vector<Lab>& thread_labs,
                const std::vector<int>& chosen)
        : points_(points), labs_(thread_labs), chosen_(chosen) {
        for (int t : chosen_) rows_.push_back(to_thread(t));
        rank();
    }

    // The total cost with colour k's thread exchanged for thread t; a
    // point is measured against t only where t could be nearer than the
    // threads it has without k's.
    double total_with(size_t k, int t) const {
        const Lab& lab = labs_[static_cast<size_t>(t)];
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) {
            const size_t other = nearest_[p] == k ? second_[p] : nearest_[p];
            double cheapest = other < rows_.size() ? rows_[other][p] : std::numeric_limits<double>::max();
            if (cost(ciede2000_lower_bound(points_[p].lab, lab)) < cheapest)
                cheapest = std::min(cheapest, cost(ciede2000(points_[p].lab, lab)));
            total += points_[p].weight * cheapest;
        }
        return total;
    }
    double total() const {
        double total = 0;
        for (size_t p = 0; p < points_.size(); ++p) total += points_[p].weight * rows_[nearest_[p]][p];
        return total;
    }
    void exchange(size_t k, int t) {
        chosen_[k] = t;
        rows_[k] = to_thread(t);
        rank();
    }
    std::vector<double> to_thread(int t) const {
        std::vector<double> d(points_.size());
        for (size_t p = 0; p < points_.size(); ++p) d[p] = cost(ciede2000(points_[p].lab, labs_[static_cast<size_t>(t)]));
        return d;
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
    void rank() {
        nearest_.assign(points_.size(), 0);
        second_.assign(points_.size(), rows_.size());
        for (size_t p = 0; p < points_.size(); ++p)
            for (size_t k = 1; k < rows_.size(); ++k) {
                if (rows_[k][p] < rows_[nearest_[p]][p]) {
                    second_[p] = nearest_[p];
                    nearest_[p] = k;
                } else if (second_[p] == rows_.size() || rows_[k][p] < rows_[second_[p]][p]) {
                    second_[p] = k;
                }
            }
    }

    const std::vector<WeightedLab>& points_;
    const std::vector<Lab>& labs_;
    std::vector<int> chosen_;
    std::vector<std::vector<double>> rows_;  // by colour, by point
    std::vector<size_t> nearest_, second_;   // by point; second_ past the end with one colour
};

// The threads by their difference to lab, nearest first, at most count of them.
std::vector<int> nearest_threads(const Lab& lab, const std::vector<Lab>& thread_labs, size_t count) {
    std::vector<int> order(thread_labs.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<double> d(thread_labs.size());
    for (size_t t = 0; t < thread_labs.size(); ++t) d[t] = ciede2000(lab, thread_labs[t]);
    count = std::min(count, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<long>(count), order.end(),
                      [&](int x, int y) { return d[static_cast<size_t>(x)] < d[static_cast<size_t>(y)]; });
    order.resize(count);
    return order;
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
        for (int t : nearest_threads(centres[k], thread_labs, thread_labs.size()))
            if (!taken[static_cast<size_t>(t)]) {
                taken[static_cast<size_t>(t)] = true;
                chosen[k] = t;
                break;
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
    for (int round = 0; round < kExchangeRounds; ++round) {
        bool better = false;
        for (size_t k = 0; k < differences.chosen().size(); ++k) {
            Lab centre;
            if (!differences.centre_of(k, centre)) continue;
            for (int t : nearest_threads(centre, thread_labs, kCandidates)) {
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
