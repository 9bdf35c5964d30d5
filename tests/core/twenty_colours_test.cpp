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
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb rgb(const _palData& c) { return {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)}; }

// Twenty stripes of well apart colours, 21 down to 2 pixels wide, then four
// one-pixel stripes a step of red away from the first four: 24 colours,
// the last four past the twenty that can be kept.
constexpr int kHeight = 6;
constexpr int kStripes = 20, kNearStripes = 4;

Rgb stripe_colour(int i) {
    if (i >= kStripes) {
        const Rgb c = stripe_colour(i - kStripes);
        return {uint8_t(c.r ^ 4), c.g, c.b};
    }
    return {uint8_t(40 + i % 5 * 50), uint8_t(30 + i / 5 * 60), uint8_t(i % 2 ? 200 : 60)};
}
int stripe_width(int i) { return i < kStripes ? 21 - i : 1; }

// The stripe of column x, and the colour that column must come out in: the
// near colours become the kept colour they are a step from.
int stripe_at(int x) {
    int i = 0;
    for (; x >= stripe_width(i); ++i) x -= stripe_width(i);
    return i;
}
Rgb kept_colour_at(int x) { return stripe_colour(stripe_at(x) % kStripes); }

int picture_width() {
    int w = 0;
    for (int i = 0; i < kStripes + kNearStripes; ++i) w += stripe_width(i);
    return w;
}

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

    // The picture as an 8-bit PCX written by netpbm.
    std::string picture_file() const {
        const std::string ppm = dir.file("stripes.ppm"), pcx = dir.file("STRIPES.PCX");
        std::string bytes = "P6\n" + std::to_string(picture_width()) + " " + std::to_string(kHeight) + "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < picture_width(); ++x) {
                const Rgb c = stripe_colour(stripe_at(x));
                bytes += {char(c.r), char(c.g), char(c.b)};
            }
        std::FILE* f = std::fopen(ppm.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        EXPECT_EQ(std::system(("ppmtopcx " + ppm + " >" + pcx + " 2>/dev/null").c_str()), 0);
        return pcx;
    }

    // Every pixel of the gridded source through output_palette is the kept
    // colour of its column.
    static void expect_source_colours(const char* what) {
        const _bitmap* b = windowarray[kSourceWindow].port->portBMap;
        ASSERT_EQ(b->pixWidth, picture_width()) << what;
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
    ASSERT_EQ(load_picture(&windowarray[kImportWindow], picture_file().c_str(), PictureFormat::Pcx, load_palette), 0);
    guess_impconfig();
    ASSERT_EQ(colormap.count, 20) << "all twenty kept on 256 colours";

    // The preview shows every colour as it will be: the four past the grid
    // too, as the kept colour next to them.
    for (int x = 0; x < picture_width(); ++x) {
        const int index = windowarray[kImportWindow].port->portBMap->rowTable[0][0][x];
        ASSERT_TRUE(rgb(preview_palette[index]) == kept_colour_at(x)) << "column " << x;
    }

    ASSERT_EQ(make_gridded_source(), 0);
    ASSERT_EQ(show_usage_report(false), 0);
    expect_source_colours("gridded source");
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(usage_counts[k], stripe_width(k) * kHeight + (k < kNearStripes ? kHeight : 0)) << k;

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
