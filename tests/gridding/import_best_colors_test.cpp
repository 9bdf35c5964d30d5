// Best colours applied to the import: chosen for its grid, they follow a new
// grid while the user has changed nothing in them, and stay once they have.
#include "gridding/import_best_colors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "gridding/best_colors.h"
#include "gridding/color_analysis.h"
#include "model/full_colors.h"
#include "model/shared_state.h"
#include "support/screen_session.h"

namespace {

using Colours = std::vector<std::tuple<int, int, int>>;

class ImportBestColors : public support::ScreenSession {
protected:
    static constexpr int kWidth = 96, kHeight = 64;

    // A picture of fine detail: stripes of two colours a pixel wide over a
    // gradient, so that averages over larger stitches differ from pixels.
    static Rgb paint(int x, int y) {
        return x % 2 ? Rgb{static_cast<uint8_t>(2 * x), static_cast<uint8_t>(3 * y), 40} : Rgb{230, 230, 250};
    }

    void SetUp() override {
        ScreenSession::SetUp();
        Window& w = windowarray[kImportWindow];
        w.width = w.bitmap_width = kWidth;
        w.height = w.bitmap_height = kHeight;
        ASSERT_EQ(open_window(&w), 0);
        std::vector<Rgb> colors;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) colors.push_back(paint(x, y));
        import_full_colors = {kWidth, kHeight, std::move(colors)};
        import_best_colors = 0;
        colormap.count = 6;
        guess_impconfig();  // one stitch per pixel
    }
    void TearDown() override {
        import_full_colors = {};
        import_best_colors = 0;
        ScreenSession::TearDown();
    }

    static Colours sorted_palette(int n) {
        Colours c;
        for (int i = 0; i < n; ++i)
            c.emplace_back(load_palette[i].palRed >> 8, load_palette[i].palGreen >> 8, load_palette[i].palBlue >> 8);
        std::sort(c.begin(), c.end());
        return c;
    }
    static Colours sorted(const std::vector<Rgb>& colors) {
        Colours c;
        for (const Rgb& rgb : colors) c.emplace_back(rgb.r, rgb.g, rgb.b);
        std::sort(c.begin(), c.end());
        return c;
    }
};

TEST_F(ImportBestColors, FollowANewGridUntilTheUserChangesThem) {
    choose_import_best_colors(6, {});
    ASSERT_EQ(import_best_colors, 6);
    const StitchGrid pixels = {kWidth, kHeight, kWidth, kHeight};
    EXPECT_EQ(sorted_palette(6), sorted(best_colors(stitch_means(import_full_colors, pixels), 6, {})));

    // The Gridding dialog set 12 x 8 stitches of 8 x 8 pixels.
    import.stitches_x = 12, import.stitches_y = 8, import.stitch_size_x = import.stitch_size_y = 8;
    follow_grid_with_best_colors({});
    const Colours for_grid = sorted(best_colors(stitch_means(import_full_colors, {kWidth, kHeight, 12, 8}), 6, {}));
    EXPECT_EQ(sorted_palette(import_best_colors), for_grid);
    EXPECT_EQ(colormap.count, import_best_colors);

    // One colour dropped by hand: the choice is the user's now.
    colormap.keep[1] = 0;
    new_keepcolors(nullptr, 1);
    const Colours before = sorted_palette(import_best_colors);
    import.stitches_x = 24, import.stitches_y = 16, import.stitch_size_x = import.stitch_size_y = 4;
    follow_grid_with_best_colors({});
    EXPECT_EQ(sorted_palette(import_best_colors), before);
}

}  // namespace
