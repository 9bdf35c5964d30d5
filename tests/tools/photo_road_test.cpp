// tessivar-chart, knowing the grid before it loads a JPEG, PNG or WebP
// photo, decodes it only as large as the stitches need: the stitches come out as from the
// whole picture (exactly where the grid falls on the reduction's blocks,
// within a small mean difference on a photo), and a 48-megapixel photo is
// charted within an address-space limit that its whole decode exceeds. The
// whole picture is what djpeg decodes, given to the tool as a BMP, which it
// reads at its size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run(const std::string& command) {
    support::RunOptions options;
    options.program = "/bin/sh";
    options.args = {"-c", command};
    return support::RunProgram(options);
}

// A baseline JPEG of quality 90 without chroma subsampling, so that a block
// of 8 x 8 pixels of one colour decodes as that one colour at any scale.
void write_jpeg(const std::string& path, int width, int height, const std::function<support::Rgb(int, int)>& pixel) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const support::Rgb p = pixel(x, y);
            row[size_t(x) * 3] = p.r, row[size_t(x) * 3 + 1] = p.g, row[size_t(x) * 3 + 2] = p.b;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
}

// The colour of every stitch of a saved gridded source, read at its centre.
std::vector<support::Rgb> stitch_colours(const std::string& source, int across, int down) {
    const support::RgbImage image = support::read_png(source);
    std::vector<support::Rgb> colours;
    if (image.width < across || image.height < down) return colours;
    const int size_x = image.width / across, size_y = image.height / down;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) colours.push_back(image.at(i * size_x + size_x / 2, j * size_y + size_y / 2));
    return colours;
}

struct Charted {
    support::RunResult run;
    std::vector<support::Rgb> stitches;
};

Charted chart(const support::TempDir& dir, const std::string& picture, const std::string& grid, int across, int down) {
    const std::string source = picture + ".source.png";
    Charted c{run("'" + kTool + "' '" + picture + "' " + grid + " --usage --source '" + source + "'"), {}};
    if (c.run.status == 0) c.stitches = stitch_colours(source, across, down);
    (void)dir;
    return c;
}

// The picture as djpeg decodes it whole, as a BMP beside it.
std::string whole_decode(const std::string& jpeg) {
    const std::string bmp = jpeg + ".bmp";
    EXPECT_EQ(run("djpeg -bmp '" + jpeg + "' >'" + bmp + "'").status, 0);
    return bmp;
}

TEST(PhotoRoad, StitchesOnTheReductionsBlocksComeOutAsFromTheWholePicture) {
    support::TempDir dir;
    // 40 x 30 stitches of 48 x 48 pixels in seven colours: the tool may
    // decode at 1/8, six pixels a stitch.
    const support::Rgb colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 50, 190}, {230, 220, 40},
                                    {250, 250, 250}, {10, 10, 10}, {140, 90, 200}};
    const std::string jpeg = dir.file("blocks.jpg");
    write_jpeg(jpeg, 40 * 48, 30 * 48, [&](int x, int y) { return colours[(x / 48 * 3 + y / 48 * 5 + x / 96) % 7]; });
    const std::string bmp = whole_decode(jpeg);
    // The same pixels as a PNG and a lossless WebP, reduced as their rows
    // are read and by libwebp's scaling.
    const std::string png = dir.file("blocks.png"), webp = dir.file("blocks.webp");
    ASSERT_EQ(run("convert '" + bmp + "' 'PNG24:" + png + "' && convert '" + bmp + "' -define webp:lossless=true '" + webp + "'")
                  .status,
              0);
    for (const std::string grid : {"--stitches 40x30", "--stitch-size 48x48"}) {
        const Charted whole = chart(dir, bmp, grid, 40, 30);
        ASSERT_EQ(whole.run.status, 0) << whole.run.err;
        ASSERT_EQ(whole.stitches.size(), 1200u) << grid;
        for (const std::string& picture : {jpeg, png, webp}) {
            const Charted reduced = chart(dir, picture, grid, 40, 30);
            ASSERT_EQ(reduced.run.status, 0) << reduced.run.err;
            EXPECT_EQ(reduced.run.out, whole.run.out) << picture << " " << grid;
            EXPECT_EQ(reduced.stitches, whole.stitches) << picture << " " << grid;
            // Decoded smaller: the gridded source has the reduced blocks.
            support::RgbImage source;
            ASSERT_TRUE(support::ReadPng(picture + ".source.png", source));
            EXPECT_LT(source.width, 40 * 48) << picture << " " << grid;
        }
    }
}

// A portrait photo, stored on its side with Exif's Orientation 6, is charted
// upright however it is reduced: as the whole picture turned by ImageMagick,
// each stitch keeping at least 4 of the decoded pixels across and down.
TEST(PhotoRoad, APortraitPhotoStoredOnItsSideIsChartedUpright) {
    support::TempDir dir;
    const support::Rgb colours[] = {{200, 30, 40}, {20, 160, 60}, {30, 50, 190}, {230, 220, 40}, {250, 250, 250}};
    const std::string jpeg = dir.file("portrait.jpg");
    // 1440 x 1920 as stored, 1920 x 1440 as shown; blocks of 48 pixels.
    write_jpeg(jpeg, 1440, 1920, [&](int x, int y) { return colours[(x / 48 * 3 + y / 48 + y / 240) % 5]; });
    ASSERT_EQ(run("exiftool -q -overwrite_original -n -Orientation=6 '" + jpeg + "'").status, 0);
    const std::string upright = dir.file("upright.bmp");
    ASSERT_EQ(run("convert '" + jpeg + "' -auto-orient '" + upright + "'").status, 0);
    const struct {
        const char* grid;
        int across, down;
    } grids[] = {{"--stitches 40x30", 40, 30}, {"--stitches 10x240", 10, 240}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid);
        const Charted whole = chart(dir, upright, g.grid, g.across, g.down);
        const Charted turned = chart(dir, jpeg, g.grid, g.across, g.down);
        ASSERT_EQ(turned.run.status, 0) << turned.run.err;
        ASSERT_EQ(whole.run.status, 0) << whole.run.err;
        EXPECT_EQ(turned.run.out, whole.run.out);
        EXPECT_EQ(turned.stitches, whole.stitches);
        support::RgbImage source;
        ASSERT_TRUE(support::ReadPng(jpeg + ".source.png", source));
        EXPECT_GT(source.width, source.height);
        EXPECT_GE(source.width / g.across, 4);
        EXPECT_GE(source.height / g.down, 4);
    }
}

// The mean distance (RGB) of the stitches' colours from the means of the
// whole picture's pixels over the stitches' blocks.
double mean_error(const std::vector<support::Rgb>& stitches, const support::RgbImage& whole, int across, int down) {
    const int size_x = whole.width / across, size_y = whole.height / down;
    double sum = 0;
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i) {
            double mean[3] = {};
            for (int y = j * size_y; y < (j + 1) * size_y; ++y)
                for (int x = i * size_x; x < (i + 1) * size_x; ++x) {
                    const support::Rgb p = whole.at(x, y);
                    mean[0] += p.r, mean[1] += p.g, mean[2] += p.b;
                }
            const double n = size_x * size_y;
            const support::Rgb s = stitches[size_t(j) * size_t(across) + size_t(i)];
            sum += std::hypot(s.r - mean[0] / n, s.g - mean[1] / n, s.b - mean[2] / n);
        }
    return sum / (across * down);
}

TEST(PhotoRoad, PhotosChartsAreAboutAsFaithfulAsTheWholePictures) {
    support::TempDir dir;
    // Which twelve colours the frequency rule keeps is a lottery on a photo,
    // whichever road it takes (single photos of 1600 x 1200 came out at 55
    // against 47 and at 49 against 38), so the mean over four is held.
    double reduced_error = 0, whole_error = 0;
    for (const char* seed : {"1", "2", "4", "5"}) {
        const std::string jpeg = dir.file(std::string("photo") + seed + ".jpg");
        ASSERT_EQ(run(std::string("convert -seed ") + seed + " -size 800x600 plasma:fractal -blur 0x2 -quality 90 '" +
                      jpeg + "'")
                      .status,
                  0);
        // 40 x 30 stitches of 20 pixels: decoded at 1/4, five pixels a stitch.
        const Charted reduced = chart(dir, jpeg, "--stitches 40x30", 40, 30);
        const Charted whole = chart(dir, whole_decode(jpeg), "--stitches 40x30", 40, 30);
        ASSERT_EQ(reduced.run.status, 0) << reduced.run.err;
        ASSERT_EQ(whole.run.status, 0) << whole.run.err;
        const support::RgbImage picture = support::DecodeWithNetpbm("djpeg", jpeg);
        ASSERT_EQ(picture.width, 800);
        reduced_error += mean_error(reduced.stitches, picture, 40, 30) / 4;
        whole_error += mean_error(whole.stitches, picture, 40, 30) / 4;
    }
    std::printf("mean distance from the stitches' means: %.2f reduced, %.2f whole\n", reduced_error, whole_error);
    EXPECT_LT(reduced_error, whole_error * 1.15);
}

TEST(PhotoRoad, A48MegapixelPhotoIsChartedWithinWhatItsWholeDecodeExceeds) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any such limit";
#endif
    support::TempDir dir;
    const std::string jpeg = dir.file("big.jpg");
    write_jpeg(jpeg, 8000, 6000, [](int x, int y) {
        return support::Rgb{uint8_t(x / 32), uint8_t(y / 24), uint8_t(((x / 500 + y / 500) % 2) * 200)};
    });
    // 128 MB of address space; the whole picture's pixels alone take 192.
    const std::string limit = "ulimit -v 131072; ";
    const support::RunResult reduced = run(limit + "'" + kTool + "' '" + jpeg + "' --stitches 200x150 --source '" +
                                           dir.file("source.png") + "'");
    EXPECT_EQ(reduced.status, 0) << reduced.err;
    EXPECT_EQ(stitch_colours(dir.file("source.png"), 200, 150).size(), 30000u);
    // Stitches of 7 pixels: no reduction keeps them whole, so the picture is
    // decoded at its size, and refused.
    const support::RunResult whole = run(limit + "'" + kTool + "' '" + jpeg + "' --stitch-size 7x7");
    EXPECT_EQ(whole.status, 1);
    EXPECT_NE(whole.err.find("Not enough memory to load the image"), std::string::npos) << whole.err;
}

}  // namespace
