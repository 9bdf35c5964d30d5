// The thread exchanges measure a point at a thread only where a lower bound
// allows and rank anew only the points an exchange touches: they must choose
// what the same rules choose with every difference measured.
#include "gridding/distinct_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "gridding/thread_colors.h"

namespace {

double cost(double d) { return d * std::sqrt(d); }

// The threads nearest to lab, nearest first (the first of equals).
std::vector<int> nearest_by_scan(const Lab& lab, const std::vector<Lab>& labs, const std::vector<bool>& taken) {
    std::vector<int> order;
    for (size_t t = 0; t < labs.size(); ++t)
        if (!taken[t]) order.push_back(static_cast<int>(t));
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return ciede2000(lab, labs[static_cast<size_t>(x)]) < ciede2000(lab, labs[static_cast<size_t>(y)]);
    });
    return order;
}

// The rules with every difference measured: the heaviest centre takes its
// nearest free thread first, then each colour in turn tries the five
// threads nearest its points' mean, twice over, keeping an exchange that
// lowers the total cost.
std::vector<int> by_every_difference(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres,
                                     const std::vector<Lab>& labs, std::vector<int>* first_choice) {
    std::vector<double> weight(centres.size(), 0);
    for (const WeightedLab& p : points) weight[static_cast<size_t>(nearest_centre(p.lab, centres))] += p.weight;
    std::vector<size_t> order(centres.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return weight[x] > weight[y]; });
    std::vector<int> chosen(centres.size());
    std::vector<bool> taken(labs.size(), false);
    for (size_t k : order) {
        chosen[k] = nearest_by_scan(centres[k], labs, taken).front();
        taken[static_cast<size_t>(chosen[k])] = true;
    }
    *first_choice = chosen;
    // Per point, the cheapest cost and which colour has it, without colour skip (or none).
    auto cheapest = [&](size_t p, size_t skip, size_t* which) {
        double best = std::numeric_limits<double>::max();
        for (size_t k = 0; k < chosen.size(); ++k) {
            const double c = cost(ciede2000(points[p].lab, labs[static_cast<size_t>(chosen[k])]));
            if (k != skip && c < best) {
                best = c;
                if (which) *which = k;
            }
        }
        return best;
    };
    auto total = [&]() {
        double sum = 0;
        for (size_t p = 0; p < points.size(); ++p) sum += points[p].weight * cheapest(p, chosen.size(), nullptr);
        return sum;
    };
    double now = total();
    const std::vector<bool> none(labs.size(), false);
    for (int round = 0; round < 2; ++round) {
        bool better = false;
        for (size_t k = 0; k < chosen.size(); ++k) {
            Lab mean{0, 0, 0};
            double w = 0;
            for (size_t p = 0; p < points.size(); ++p) {
                size_t which = 0;
                cheapest(p, chosen.size(), &which);
                if (which != k) continue;
                w += points[p].weight;
                mean = {mean.L + points[p].weight * points[p].lab.L, mean.a + points[p].weight * points[p].lab.a,
                        mean.b + points[p].weight * points[p].lab.b};
            }
            if (w <= 0) continue;
            std::vector<int> candidates = nearest_by_scan({mean.L / w, mean.a / w, mean.b / w}, labs, none);
            candidates.resize(5);
            for (int t : candidates) {
                if (std::find(chosen.begin(), chosen.end(), t) != chosen.end()) continue;
                double with_t = 0;
                for (size_t p = 0; p < points.size(); ++p)
                    with_t += points[p].weight *
                              std::min(cheapest(p, k, nullptr), cost(ciede2000(points[p].lab, labs[static_cast<size_t>(t)])));
                if (with_t < now - 1e-9) {
                    chosen[k] = t;
                    now = with_t;
                    better = true;
                }
            }
        }
        if (!better) break;
    }
    return chosen;
}

TEST(DistinctThreads, ChooseWhatTheSameRulesChooseWithEveryDifferenceMeasured) {
    std::string error;
    const std::vector<Thread> dmc = load_threads(ThreadMaker::dmc, &error);
    ASSERT_TRUE(error.empty()) << error;
    const std::vector<Lab> labs = thread_labs(dmc);
    std::mt19937 engine(7);
    std::uniform_real_distribution<double> unit(0, 1), spread(-20, 20), off(-6, 6);
    int exchanged = 0;
    for (int set = 0; set < 8; ++set) {
        // Points in wide clouds, as a photo's stitches lie, and centres off
        // their middles, so that the nearest threads to the centres are not
        // the best for the points and threads are exchanged.
        std::vector<WeightedLab> points;
        std::vector<Lab> centres;
        std::vector<int> first;
        const int clouds = 2 + set;
        for (int c = 0; c < clouds; ++c) {
            const Lab middle{20 + 60 * unit(engine), 80 * unit(engine) - 40, 80 * unit(engine) - 40};
            for (int i = 0; i < 80; ++i)
                points.push_back({{std::clamp(middle.L + spread(engine), 0.0, 100.0), middle.a + spread(engine),
                                   middle.b + spread(engine)},
                                  1 + 9 * unit(engine)});
            for (int k = 0; k < 2; ++k)
                centres.push_back({middle.L + off(engine), middle.a + off(engine), middle.b + off(engine)});
        }
        const std::vector<int> expected = by_every_difference(points, centres, labs, &first);
        EXPECT_EQ(distinct_threads(points, centres, labs), expected) << "set " << set;
        exchanged += expected != first;
    }
    // The sets are worth it: most of them see threads exchanged.
    EXPECT_GE(exchanged, 6);
}

}  // namespace
