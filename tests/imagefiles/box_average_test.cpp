// The row-by-row box average: blocks cut by the picture's right and bottom
// edges average the pixels they have, and colours count by their opacity.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "imagefiles/box_average.h"

namespace {

using Pixel = std::array<uint8_t, 4>;

std::vector<uint8_t> reduce(const std::vector<std::vector<Pixel>>& rows, int factor) {
    std::vector<uint8_t> out;
    BoxAverage average(int(rows[0].size()), int(rows.size()), factor, out);
    for (const auto& row : rows) average.add_row(row[0].data());
    return out;
}

Pixel at(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(BoxAverage, EdgeBlocksAverageThePixelsTheyHave) {
    // 5 x 3 by 2: 3 x 2 blocks, the last column one pixel wide, the last row one high.
    std::vector<std::vector<Pixel>> rows(3, std::vector<Pixel>(5));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) rows[y][x] = {uint8_t(10 * x), uint8_t(10 * y), uint8_t(x + y), 255};
    const std::vector<uint8_t> out = reduce(rows, 2);
    ASSERT_EQ(out.size(), 3u * 2u * 4u);
    EXPECT_EQ(at(out, 3, 0, 0), (Pixel{5, 5, 1, 255}));    // (0 + 10) / 2, (0 + 10) / 2, (0+1+1+2) / 4
    EXPECT_EQ(at(out, 3, 2, 0), (Pixel{40, 5, 5, 255}));   // column 4 alone: (4 + 5) / 2 rounded
    EXPECT_EQ(at(out, 3, 1, 1), (Pixel{25, 20, 5, 255}));  // row 2 alone: (4 + 5) / 2 rounded
    EXPECT_EQ(at(out, 3, 2, 1), (Pixel{40, 20, 6, 255}));  // the corner pixel itself
}

TEST(BoxAverage, ColoursCountByTheirOpacity) {
    // Opaque red beside transparent black: red, half opaque; all transparent: alpha 0.
    const std::vector<std::vector<Pixel>> rows = {{{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    const std::vector<uint8_t> out = reduce(rows, 2);
    EXPECT_EQ(at(out, 2, 0, 0), (Pixel{255, 0, 0, 128}));
    EXPECT_EQ(at(out, 2, 1, 0)[3], 0);
}

}  // namespace
