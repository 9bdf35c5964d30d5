// Kept colours matched to threads: one thread each, so that a key has one
// entry per thread.
#include "gridding/kept_threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/shared_state.h"

namespace {

void keep(const std::vector<KeptRgb>& colors) {
    colormap.count = static_cast<uint8_t>(colors.size());
    for (size_t k = 0; k < colors.size(); ++k)
        output_palette[kept_color_index(static_cast<int>(k))] = {
            static_cast<uint16_t>(colors[k].red << 8), static_cast<uint16_t>(colors[k].green << 8),
            static_cast<uint16_t>(colors[k].blue << 8)};
}

const std::vector<Thread> kThreads = {
    {"1", "Navy", 20, 20, 100}, {"2", "Blue", 40, 40, 160}, {"3", "Red", 200, 20, 20}};

std::string numbers(const std::vector<ThreadMatch>& matches) {
    std::string s;
    for (const ThreadMatch& m : matches) s += m.thread ? m.thread->number : "-";
    return s;
}

TEST(MatchKeptColors, GivesEveryKeptColourItsOwnThreadTheNearestPairsFirst) {
    // Both blues are nearest to Navy; the second is Navy itself and keeps it.
    keep({{24, 24, 110}, {20, 20, 100}, {190, 30, 30}});
    const std::vector<ThreadMatch> matches = match_kept_colors(kThreads);
    EXPECT_EQ(numbers(matches), "213");
    EXPECT_EQ(matches[1].delta_e, 0);
    EXPECT_GT(matches[0].delta_e, 0);

    // More kept colours than threads: one has none, the threads one each.
    keep({{20, 20, 100}, {21, 20, 100}, {22, 20, 100}, {23, 20, 100}});
    std::string taken = numbers(match_kept_colors(kThreads));
    EXPECT_EQ(taken[0], '1');
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, "-123");
    EXPECT_EQ(numbers(match_kept_colors({})), "----");
}

}  // namespace
