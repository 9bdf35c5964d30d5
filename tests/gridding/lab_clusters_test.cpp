// The nearest-centre search skips centres by lower bounds and starts from
// the nearest in CIELAB: it must give what a plain scan of every centre by
// CIEDE2000 gives, the first of equally near ones included.
#include "gridding/lab_clusters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

int nearest_by_scan(const Lab& lab, const std::vector<Lab>& centres) {
    int best = 0;
    for (size_t k = 1; k < centres.size(); ++k)
        if (ciede2000(lab, centres[k]) < ciede2000(lab, centres[static_cast<size_t>(best)])) best = static_cast<int>(k);
    return best;
}

TEST(NearestCentre, IsTheFirstNearestOfAPlainScan) {
    std::mt19937 engine(5);
    std::uniform_real_distribution<double> lightness(0, 100), ab(-100, 100), near(-6, 6);
    for (int set = 0; set < 200; ++set) {
        // Sets of 1 to 20 centres, some of them twice (ties) and greys among them.
        std::vector<Lab> centres;
        const int n = 1 + set % 20;
        for (int k = 0; k < n; ++k) {
            if (k > 0 && k % 5 == 0)
                centres.push_back(centres[static_cast<size_t>(k / 2)]);
            else if (k % 7 == 3)
                centres.push_back({lightness(engine), 0, 0});
            else
                centres.push_back({lightness(engine), ab(engine), ab(engine)});
        }
        for (int q = 0; q < 100; ++q) {
            // Colours anywhere and colours near a centre, where the nearest in
            // CIELAB and by CIEDE2000 differ most often.
            const Lab& c = centres[static_cast<size_t>(q) % centres.size()];
            const Lab lab = q % 2 ? Lab{lightness(engine), ab(engine), ab(engine)}
                                  : Lab{std::clamp(c.L + near(engine), 0.0, 100.0), c.a + near(engine), c.b + near(engine)};
            ASSERT_EQ(nearest_centre(lab, centres), nearest_by_scan(lab, centres))
                << "set " << set << ", " << lab.L << " " << lab.a << " " << lab.b;
        }
    }
    EXPECT_EQ(nearest_centre({50, 0, 0}, {}), 0);
}

}  // namespace
