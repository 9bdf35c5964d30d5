#include "gridding/grid_geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_session.h"

namespace {

bool operator==(const _rect& a, const _rect& b) {
    return a.Xmin == b.Xmin && a.Ymin == b.Ymin && a.Xmax == b.Xmax && a.Ymax == b.Ymax;
}

std::string text(const _rect& r) {
    return "(" + std::to_string(r.Xmin) + "," + std::to_string(r.Ymin) + "," + std::to_string(r.Xmax) + "," +
           std::to_string(r.Ymax) + ")";
}

TEST(GridSquare, CellUnderAPoint) {
    // 20 cells of 9 x 10 in one row, from x = 100.
    _rect grid = {100, 50, 280, 60};
    struct Case {
        int16_t x, y;
        int col, row;
        _rect cell;
    };
    const Case cases[] = {
        {100, 50, 0, 0, {0, 0, 9, 10}},
        {108, 59, 0, 0, {0, 0, 9, 10}},
        {109, 55, 1, 0, {9, 0, 18, 10}},
        {279, 55, 19, 0, {171, 0, 180, 10}},
        {280, 55, 20, 0, {180, 0, 189, 10}},  // the right edge: one past the last column
        {150, 60, 5, 1, {45, 10, 54, 20}},    // the bottom edge: one past the last row
        {99, 55, -1, -1, {-1, -1, 0, 0}},
        {281, 55, -1, -1, {-1, -1, 0, 0}},
        {150, 49, -1, -1, {-1, -1, 0, 0}},
        {150, 61, -1, -1, {-1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        _point pt = {c.x, c.y};
        int row = 99, col = 99;
        _rect cell = {9, 9, 9, 9};
        determine_grid_square(&grid, 9, 10, &pt, &row, &col, &cell);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(row, c.row);
        EXPECT_TRUE(cell == c.cell) << text(cell);
    }
}

class DrawGrid : public support::ScreenSession {
protected:
    // A port on the screen whose origin lies at (origin_x, origin_y), with pen
    // colour 12 on back colour 3; the screen port stays current.
    _metaPort port{};
    static constexpr int16_t origin_x = 300, origin_y = 200;
    static constexpr int kPen = 12, kBack = 3;

    void SetUp() override {
        ScreenSession::SetUp();
        support::paint_test_pattern();
        InitPort(&port);
        MovePortTo(origin_x, origin_y);
        PenColor(kPen);
        BackColor(kBack);
        SetPort(theport);
    }

    // Every screen pixel around the grid: the lines every cell_w across and
    // cell_h down in the pen colour, between them the back colour, outside
    // the grid the pattern as it was.
    static void expect_grid(const _rect& grid, int cell_w, int cell_h, const std::vector<uint8_t>& before) {
        const int width = screenR.Xmax + 1;
        int wrong = 0;
        for (int y = grid.Ymin - 3; y <= grid.Ymax + 3; ++y)
            for (int x = grid.Xmin - 3; x <= grid.Xmax + 3; ++x) {
                const int sx = x + origin_x, sy = y + origin_y;
                int expected = before[sy * width + sx];
                if (x >= grid.Xmin && x <= grid.Xmax && y >= grid.Ymin && y <= grid.Ymax)
                    expected = (x - grid.Xmin) % cell_w == 0 || (y - grid.Ymin) % cell_h == 0 ? kPen : kBack;
                if (support::screen_pixel(sx, sy) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << support::screen_pixel(sx, sy)
                                  << ", expected " << expected;
            }
    }
};

TEST_F(DrawGrid, CentredInTheAreaAndShiftedInTheGivenPort) {
    const std::vector<uint8_t> before = support::screen_pixels();
    // 3 x 2 cells of 10 x 8 make a grid 30 x 16; the area is 40 x 30.
    _rect area = {10, 10, 50, 40}, grid;
    draw_a_grid(&port, &area, 10, 8, 3, 2, 0, 0, &grid);
    EXPECT_TRUE(grid == (_rect{15, 17, 45, 33})) << text(grid);
    expect_grid(grid, 10, 8, before);
    EXPECT_EQ(CurrentPort(), theport);
}

TEST_F(DrawGrid, GridLargerThanItsAreaMovesByTheLargerHalf) {
    const std::vector<uint8_t> before = support::screen_pixels();
    // The grid is 5 pixels wider than the area: it moves 3 left, not 2, then
    // by the shift (2, -1).
    _rect area = {100, 100, 104, 104}, grid;
    draw_a_grid(&port, &area, 3, 3, 3, 1, 2, -1, &grid);
    EXPECT_TRUE(grid == (_rect{99, 99, 108, 102})) << text(grid);
    expect_grid(grid, 3, 3, before);
}

TEST_F(DrawGrid, AreaThatIsTheGridGetsOnlyTheShift) {
    const std::vector<uint8_t> before = support::screen_pixels();
    _rect area = {20, 30, 120, 130};
    draw_a_grid(&port, &area, 5, 5, 2, 2, 3, 4, &area);
    EXPECT_TRUE(area == (_rect{23, 34, 33, 44})) << text(area);
    expect_grid(area, 5, 5, before);
}

TEST_F(DrawGrid, NothingWithoutAPortOrItsBitmap) {
    const std::vector<uint8_t> before = support::screen_pixels();
    _metaPort no_bitmap = port;
    no_bitmap.portBMap = nullptr;
    _rect area = {10, 10, 50, 40}, grid = {1, 2, 3, 4};
    draw_a_grid(nullptr, &area, 10, 8, 3, 2, 0, 0, &grid);
    draw_a_grid(&no_bitmap, &area, 10, 8, 3, 2, 0, 0, &grid);
    EXPECT_TRUE(grid == (_rect{1, 2, 3, 4}));
    EXPECT_EQ(support::screen_pixels(), before);
}

}  // namespace
