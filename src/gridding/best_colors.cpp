#include "gridding/best_colors.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "gridding/distinct_threads.h"
#include "gridding/lab_clusters.h"

namespace {

// Stitches whose mean colours fall in one box of 8 levels a channel are
// clustered as one point, their mean; a photo of any size then gives a few
// thousand points.
constexpr int kBoxBits = 5;

int channel_box(double channel) { return std::clamp(static_cast<int>(channel), 0, 255) >> (8 - kBoxBits); }

std::vector<WeightedLab> clustering_points(const std::vector<MeanColor>& means) {
    struct Box {
        double r = 0, g = 0, b = 0, count = 0;
    };
    std::unordered_map<int, Box> boxes;
    for (const MeanColor& m : means) {
        Box& box = boxes[(channel_box(m.r) << (2 * kBoxBits)) | (channel_box(m.g) << kBoxBits) | channel_box(m.b)];
        box.r += m.r;
        box.g += m.g;
        box.b += m.b;
        box.count += 1;
    }
    // In the order of the boxes' colours, so that the result does not hang
    // on the hash table's order.
    std::vector<std::pair<int, Box>> sorted(boxes.begin(), boxes.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<WeightedLab> points;
    for (const auto& [key, box] : sorted)
        points.push_back({srgb_real_to_lab(box.r / box.count, box.g / box.count, box.b / box.count), box.count});
    return points;
}

Rgb rgb_of(const Lab& lab) {
    const SrgbColor c = lab_to_srgb(lab);
    return {c.red, c.green, c.blue};
}

std::vector<Rgb> colors_of(const std::vector<WeightedLab>& points, const std::vector<Lab>& centres,
                           const std::vector<Thread>& threads) {
    std::vector<Rgb> colors;
    if (threads.empty()) {
        for (const Lab& centre : centres) colors.push_back(rgb_of(centre));
    } else {
        for (int t : distinct_threads(points, centres, thread_labs(threads))) {
            const Thread& thread = threads[static_cast<size_t>(t)];
            colors.push_back({thread.red, thread.green, thread.blue});
        }
    }
    // Two centres may round to one colour.
    std::vector<Rgb> distinct;
    for (const Rgb& c : colors)
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const Rgb& d) { return d.r == c.r && d.g == c.g && d.b == c.b; }))
            distinct.push_back(c);
    return distinct;
}

// The colours that the points take, those with the most weight first.
std::vector<Rgb> ordered_by_use(const std::vector<WeightedLab>& points, const std::vector<Rgb>& colors) {
    std::vector<Lab> labs;
    for (const Rgb& c : colors) labs.push_back(srgb_to_lab(c.r, c.g, c.b));
    std::vector<double> use(colors.size(), 0);
    for (const WeightedLab& p : points) use[static_cast<size_t>(nearest_centre(p.lab, labs))] += p.weight;
    std::vector<size_t> order(colors.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return use[x] > use[y]; });
    std::vector<Rgb> ordered;
    for (size_t c : order)
        if (use[c] > 0) ordered.push_back(colors[c]);
    return ordered;
}

}  // namespace

std::vector<uint8_t> nearest_colors(const std::vector<MeanColor>& means, const std::vector<Rgb>& colors) {
    std::vector<Lab> labs;
    for (const Rgb& c : colors) labs.push_back(srgb_to_lab(c.r, c.g, c.b));
    std::vector<uint8_t> nearest;
    nearest.reserve(means.size());
    // Stitches of one mean colour are many in flat parts: each such colour
    // is matched once while it stays in a small table of the last ones seen.
    struct Known {
        uint64_t key = ~uint64_t{0};
        uint8_t color = 0;
    };
    constexpr int kKnownBits = 12;
    std::vector<Known> known(size_t{1} << kKnownBits);
    for (const MeanColor& m : means) {
        const auto key = (uint64_t(std::llround(m.r * 64)) << 40) | (uint64_t(std::llround(m.g * 64)) << 20) |
                         uint64_t(std::llround(m.b * 64));
        Known& entry = known[(key * 0x9E3779B97F4A7C15u) >> (64 - kKnownBits)];
        if (entry.key != key) entry = {key, static_cast<uint8_t>(nearest_centre(srgb_real_to_lab(m.r, m.g, m.b), labs))};
        nearest.push_back(entry.color);
    }
    return nearest;
}

std::vector<Rgb> best_colors(const std::vector<MeanColor>& means, int n, const std::vector<Thread>& threads) {
    if (means.empty() || n < 1) return {};
    const std::vector<WeightedLab> points = clustering_points(means);
    return ordered_by_use(points, colors_of(points, cluster_centres(points, std::min(n, 255)), threads));
}

BestColors choose_best_colors(const FullColorPicture& picture, const StitchGrid& grid, int n,
                              const std::vector<Thread>& threads) {
    const std::vector<MeanColor> means = stitch_means(picture, grid);
    BestColors best;
    best.colors = best_colors(means, n, threads);
    best.stitches = nearest_colors(means, best.colors);
    return best;
}
