// The optional touches on Best colours: confetti cleaned to a neighbour's
// colour, and error diffusion giving an area between two colours both in
// the right share.
#include "gridding/stitch_touches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const std::vector<Rgb> kBlackAndWhite = {{0, 0, 0}, {255, 255, 255}};

TEST(CleanConfetti, GivesALoneStitchTheNearestColourOfItsNeighbours) {
    // 4 x 3 stitches: (1, 1) is alone in white; (3, 0) and (3, 1) are two
    // whites together; (0, 2) is a lone grey one whose neighbours are black
    // and a grey nearer to it.
    const std::vector<Rgb> colors = {{0, 0, 0}, {255, 255, 255}, {128, 128, 128}};
    std::vector<uint8_t> stitches = {0, 0, 0, 1,  //
                                     0, 1, 0, 1,  //
                                     1, 2, 0, 0};
    std::vector<MeanColor> means(12, MeanColor{10, 10, 10});
    means[8] = {200, 200, 200};  // nearer the grey of (1, 2) than the black above it
    EXPECT_EQ(clean_confetti(stitches, 4, means, colors), 3);  // (1, 1), (0, 2), (1, 2)
    EXPECT_EQ(stitches, (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0, 0}));
}

TEST(DiffusedColors, GiveAnAreaBetweenTwoColoursBothInItsShare) {
    // Stitches of a grey whose lightness lies a quarter of the way from
    // black to white (L* 25): nearest alone, all black; diffused, about one
    // in four white.
    const int across = 40, down = 30;
    const std::vector<MeanColor> means(across * down, MeanColor{59, 59, 59});  // L* about 24.6
    const std::vector<uint8_t> diffused = diffused_colors(means, across, kBlackAndWhite);
    const auto whites = std::count(diffused.begin(), diffused.end(), 1);
    EXPECT_NEAR(double(whites) / (across * down), 0.246, 0.03);
    const std::vector<uint8_t> nearest = diffused_colors(std::vector<MeanColor>(12, MeanColor{0, 0, 0}), 4, kBlackAndWhite);
    EXPECT_EQ(std::count(nearest.begin(), nearest.end(), 1), 0) << "black stays black";
}

}  // namespace
