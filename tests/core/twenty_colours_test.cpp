// Twenty kept colours on the 256-colour display, from picture to chart and
// back: every stitch of the gridded source and every square of the chart
// shows its own colour, never the chart's grey or white, and a gridded
// source saved by the program loads back with the same colours.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "chart/chart_renderer.h"
#include "chart/vekfont.h"
#include "core/picture_commands.h"
#include "gridding/color_analysis.h"
#include "gridding/gridded_source.h"
#include "gridding/import_processing.h"
#include "imagefiles/image_loading.h"
#include "model/out_config.h"
#include "support/screen_session.h"
#include "support/stripes_picture.h"
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"

namespace {

using support::Rgb;
using namespace support::stripes;

Rgb rgb(const _palData& c) { return {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)}; }

// The colour column x must come out in: the near colours become the kept
// colour they are a step from.
Rgb kept_colour_at(int x) { return stripe_colour(stripe_at(x) % kStripes); }

class TwentyColours : public support::ScreenSession {
protected:
    static void SetUpTestSuite() { setenv("METAPARM", "-e:8;", 1); }

    void SetUp() override {
        ScreenSession::SetUp();
        ASSERT_EQ(maxcolor, 255);
        ASSERT_EQ(image_to_bitmap(&numbers_image, &numbers_font), 0);
        ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
        messages_on_stderr = true;
    }
    void TearDown() override {
        messages_on_stderr = false;
        ScreenSession::TearDown();
        free_localbits(&numbers_font.bitmap);
        free_localbits(&symbols_font.bitmap);
    }

    // Every pixel of the gridded source through output_palette is the kept
    // colour of its column.
    static void expect_source_colours(const char* what) {
        const _bitmap* b = windowarray[kSourceWindow].port->portBMap;
        ASSERT_EQ(b->pixWidth, kStripesWidth) << what;
        int wrong = 0;
        for (int y = 0; y < b->pixHeight; ++y)
            for (int x = 0; x < b->pixWidth; ++x) {
                const int v = b->rowTable[0][y][x];
                if (rgb(output_palette[v]) == kept_colour_at(x) && kept_color_at(v) >= 0) continue;
                if (++wrong <= 3) ADD_FAILURE() << what << ": pixel " << x << "," << y << " has index " << v;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    support::TempDir dir;
};

TEST_F(TwentyColours, AllTwentyKeptColoursReachTheChartAndComeBackFromASavedSource) {
    colormap.count = kMaxKeptColors;
    ASSERT_EQ(load_picture(&windowarray[kImportWindow], support::make_stripes_pcx(dir, "STRIPES.PCX").c_str(), PictureFormat::Pcx, load_palette), 0);
    guess_impconfig();
    ASSERT_EQ(colormap.count, 20) << "all twenty kept on 256 colours";

    // The preview shows every colour as it will be: the four past the grid
    // too, as the kept colour next to them.
    for (int x = 0; x < kStripesWidth; ++x) {
        const int index = windowarray[kImportWindow].port->portBMap->rowTable[0][0][x];
        ASSERT_TRUE(rgb(preview_palette[index]) == kept_colour_at(x)) << "column " << x;
    }

    ASSERT_EQ(make_gridded_source(), 0);
    ASSERT_EQ(show_usage_report(false), 0);
    expect_source_colours("gridded source");
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(usage_counts[k], stripe_width(k) * kStripesHeight + (k < kNearStripes ? kStripesHeight : 0)) << k;

    // The chart: 8 x 8 squares with grid lines, filled, without symbols.
    out_config = {};
    out_config.fill_colors = 1;
    out_config.rule_x = out_config.rule_y = 10;
    std::fill(std::begin(out_config.color_on), std::end(out_config.color_on), 1);
    output.stitch_size_x = output.stitch_size_y = 8;
    output.grid_lines = 1;
    ASSERT_EQ(do_process(), 0);
    const _bitmap* chart = windowarray[kOutputWindow].port->portBMap;
    for (int r = 0; r < reduced.stitches_y; ++r)
        for (int q = 0; q < reduced.stitches_x; ++q) {
            const int v = chart->rowTable[0][r * 8 + 4][q * 8 + 4];
            ASSERT_TRUE(rgb(output_palette[v]) == kept_colour_at(q)) << "square " << q << "," << r << " index " << v;
        }

    // Saved as Save Gridded Source does and loaded back by Load Gridded Source.
    const std::tuple<const char*, PictureFormat> files[] = {
        {"SOURCE.PCX", PictureFormat::Pcx}, {"SOURCE.LBM", PictureFormat::Ilbm}, {"SOURCE.PNG", PictureFormat::Png}};
    for (const auto& [name, format] : files)
        ASSERT_EQ(save_chart_window(&windowarray[kSourceWindow], dir.file(name).c_str(), format), 0) << name;
    for (const auto& [name, format] : files) {
        std::fill(std::begin(output_palette), std::end(output_palette), _palData{});
        ASSERT_EQ(load_picture(&windowarray[kSourceWindow], dir.file(name).c_str(), format, output_palette), 0) << name;
        guess_inconfig();
        expect_source_colours(name);
    }
}

}  // namespace
