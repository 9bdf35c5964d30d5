// Best colours and the stitches' shares of the picture: spans against a
// computation in real numbers, means against a direct average, and the
// colours chosen for flat pictures (exact) and for threads (all distinct).
#include "gridding/best_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "gridding/color_difference.h"
#include "gridding/stitch_areas.h"
#include "gridding/thread_colors.h"

namespace {

// How much of pixel x lies inside stitch i of n over size pixels, in pixels.
double overlap(int size, int n, int i, int x) {
    // Stitch i covers the stretch from size*i/n to size*(i+1)/n, and the result is the length it
    // has in common with x to x+1, or 0 if they do not meet. For 7 pixels and 3 stitches, stitch 1
    // runs from 2.33 to 4.67: it has 0.67 of pixels 2 and 4 and all of pixel 3.
    const double begin = double(size) * i / n, end = double(size) * (i + 1) / n;
    return std::max(0.0, std::min(end, x + 1.0) - std::max(begin, double(x)));
}

TEST(StitchSpans, CoverTheWholeSideByRealOverlaps) {
    // Sizes that divide unevenly, so that stitches share pixels, beside two that divide exactly.
    for (auto [size, n] : {std::pair{451, 100}, {451, 99}, {300, 66}, {100, 10}, {7, 3}, {5, 5}}) {
        const std::vector<StitchSpan> spans = stitch_spans(size, n);
        ASSERT_EQ(static_cast<int>(spans.size()), n);
        std::vector<double> covered(static_cast<size_t>(size), 0);
        for (int i = 0; i < n; ++i) {
            const StitchSpan& s = spans[static_cast<size_t>(i)];
            // Shares are whole numbers counted in n-ths of a pixel, so a stitch size/n pixels wide
            // has shares adding up to size. With 7 and 3, stitch 1 starts at pixel 2 with shares
            // 2, 3, 2, which make 7.
            EXPECT_EQ(std::accumulate(s.shares.begin(), s.shares.end(), 0), size) << size << "/" << n << " " << i;
            for (size_t d = 0; d < s.shares.size(); ++d) {
                const int x = s.first + static_cast<int>(d);
                EXPECT_NEAR(s.shares[d] / double(n), overlap(size, n, i, x), 1e-9) << size << "/" << n;
                // A pixel on a border collects from both neighbours: with 7 and 3, pixel 2 gets
                // 1/3 from stitch 0 and 2/3 from stitch 1.
                covered[static_cast<size_t>(x)] += s.shares[d] / double(n);
            }
        }
        for (double c : covered) EXPECT_NEAR(c, 1.0, 1e-9) << size << "/" << n;  // every pixel wholly shared out
    }
}

TEST(StitchSpans, AnExactDivisionGivesWholePixels) {
    const std::vector<StitchSpan> spans = stitch_spans(100, 10);
    EXPECT_EQ(spans[3].first, 30);
    // Ten shares of 10 tenths, that is, ten whole pixels; comparing the vectors also rules out an
    // extra share of zero at either end.
    EXPECT_EQ(spans[3].shares, std::vector<int>(10, 10));
}

FullColorPicture picture(int w, int h, Rgb (*paint)(int, int)) {
    // Colours are laid down row by row, x running fastest.
    std::vector<Rgb> colors;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) colors.push_back(paint(x, y));
    return {w, h, std::move(colors)};
}

// Red changes with x only, green with y only and blue with both, so exchanged axes would show in
// the means. At 23 x 17 only blue wraps: 22 * 16 = 352 becomes 96.
Rgb gradient(int x, int y) {
    return {static_cast<uint8_t>(x * 7 % 256), static_cast<uint8_t>(y * 11 % 256), static_cast<uint8_t>((x * y) % 256)};
}

TEST(StitchMeans, AreTheAreaWeightedAverages) {
    const FullColorPicture p = picture(23, 17, gradient);
    // Stitches of 4.6 x 4.25 pixels, so borders cut through pixels in both directions.
    const StitchGrid grid{23, 17, 5, 4};
    const std::vector<MeanColor> means = stitch_means(p, grid);
    ASSERT_EQ(means.size(), 20u);
    for (int j = 0; j < grid.down; ++j)
        for (int i = 0; i < grid.across; ++i) {
            double r = 0, g = 0, b = 0, area = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    // A pixel's weight is the area it shares with the stitch, width times height.
                    // Pixels outside weigh 0, so the loops can simply run over the whole picture.
                    const double w = overlap(23, 5, i, x) * overlap(17, 4, j, y);
                    r += w * p.at(x, y).r, g += w * p.at(x, y).g, b += w * p.at(x, y).b, area += w;
                }
            const MeanColor& m = means[static_cast<size_t>(j * grid.across + i)];
            EXPECT_NEAR(m.r, r / area, 1e-9);
            EXPECT_NEAR(m.g, g / area, 1e-9);
            EXPECT_NEAR(m.b, b / area, 1e-9);
        }
}

TEST(LabToSrgb, TurnsCielabBack) {
    for (auto [r, g, b] : {std::tuple{0, 0, 0}, {255, 255, 255}, {200, 30, 90}, {12, 250, 128}, {90, 90, 91}}) {
        const SrgbColor c = lab_to_srgb(srgb_to_lab(uint8_t(r), uint8_t(g), uint8_t(b)));
        EXPECT_EQ(std::tuple(int{c.red}, int{c.green}, int{c.blue}), std::tuple(r, g, b));
    }
    const SrgbColor outside = lab_to_srgb({50, 120, -120});  // beyond sRGB: channels held in range
    EXPECT_GE(int{outside.red}, 0);
}

// Three flat areas: 60 % red, 30 % green, 10 % blue.
Rgb three_areas(int x, int) { return x < 12 ? Rgb{200, 20, 20} : x < 18 ? Rgb{20, 160, 40} : Rgb{30, 30, 220}; }

TEST(BestColors, KeepTheColoursOfAFlatPictureMostUsedFirst) {
    // One stitch per pixel keeps each mean equal to a flat colour. Six colours are asked for, and
    // the empty thread list leaves the choice free of threads.
    const BestColors best = choose_best_colors(picture(20, 4, three_areas), {20, 4, 20, 4}, 6, {});
    ASSERT_EQ(best.colors.size(), 3u);  // no more colours than the stitches have
    const Rgb expected[] = {{200, 20, 20}, {20, 160, 40}, {30, 30, 220}};
    for (size_t c = 0; c < 3; ++c)
        EXPECT_EQ(std::tuple(best.colors[c].r, best.colors[c].g, best.colors[c].b),
                  std::tuple(expected[c].r, expected[c].g, expected[c].b));
    // Checks the first row of stitches, whose entries are indices into best.colors; the picture is
    // the same in every row.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(best.stitches[static_cast<size_t>(x)], x < 12 ? 0 : x < 18 ? 1 : 2);
}

TEST(BestColors, AsThreadsAreAllDifferentThreads) {
    std::string error;
    const std::vector<Thread> dmc = load_threads(ThreadMaker::dmc, &error);
    ASSERT_TRUE(error.empty()) << error;
    // A smooth picture of many shades: the nearest threads of some clusters
    // are the same thread.
    const FullColorPicture p = picture(64, 48, [](int x, int y) {
        // Red reaches 40 + 3 * 63 = 229 and green 30 + 4 * 47 = 218, so neither wraps and the
        // shades stay smooth.
        return Rgb{static_cast<uint8_t>(40 + 3 * x), static_cast<uint8_t>(30 + 4 * y), 90};
    });
    const BestColors best = choose_best_colors(p, {64, 48, 32, 24}, 12, dmc);
    ASSERT_EQ(best.colors.size(), 12u);
    std::set<std::tuple<int, int, int>> distinct;
    for (const Rgb& c : best.colors) {
        // The set drops repeats, so its size falls below 12 if two chosen colours are the same.
        distinct.insert({c.r, c.g, c.b});
        EXPECT_TRUE(std::any_of(dmc.begin(), dmc.end(),
                                [&](const Thread& t) { return t.red == c.r && t.green == c.g && t.blue == c.b; }));
    }
    EXPECT_EQ(distinct.size(), 12u);
    // Every stitch has the thread nearest its mean.
    const std::vector<MeanColor> means = stitch_means(p, {64, 48, 32, 24});
    // Samples 21 of the 768 stitches; a step of 37 in rows of 32 moves the sample to another
    // column each time.
    for (size_t s = 0; s < means.size(); s += 37) {
        const Lab m = srgb_real_to_lab(means[s].r, means[s].g, means[s].b);
        const Rgb& mine = best.colors[best.stitches[s]];
        // No other chosen colour may be nearer by CIEDE2000; the small tolerance allows for
        // rounding when two are equally near.
        for (const Rgb& c : best.colors)
            EXPECT_LE(ciede2000(m, srgb_to_lab(mine.r, mine.g, mine.b)), ciede2000(m, srgb_to_lab(c.r, c.g, c.b)) + 1e-9);
    }
}

}  // namespace
