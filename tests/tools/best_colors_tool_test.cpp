// tessivar-chart on a photo: Best colours, judged apart from the program.
// tests/gridding/chart_fidelity.py (numpy and scikit-image) averages the
// photo over each stitch's share of it, measures the chart's CIEDE2000
// difference to those averages, and does the same for a reference, k-means in
// CIELAB snapped to DMC threads; the chart must beat it on the mean and the
// 95th percentile, with as many different threads as colours asked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "gridding/color_difference.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
const std::string kChecker = std::string(TESSIVAR_SOURCE_DIR) + "/tests/gridding/chart_fidelity.py";
const std::string kDmc = "/usr/share/kxstitch/schemes/dmc.xml";

support::RunResult run(const std::string& program, std::vector<std::string> args) {
    support::RunOptions options;
    options.program = program;
    options.args = std::move(args);
    return support::RunProgram(options);
}

void convert(const std::string& from, const std::string& options, const std::string& to) {
    ASSERT_EQ(std::system(("convert " + from + " " + options + " " + to).c_str()), 0) << from;
}

struct Fidelity {
    double mean = 0, p95 = 0;
    int distinct = 0;
};

struct Figures {
    Fidelity ours, reference;
    int uncovered = -1;
    int isolated = -1;  // the chart's stitches whose colour no neighbour has
};

Figures measure(const std::string& ppm, const std::string& source, int across, int down, int k) {
    const support::RunResult r = run("/usr/bin/python3", {kChecker, ppm, source, std::to_string(across),
                                                          std::to_string(down), std::to_string(k), kDmc});
    EXPECT_EQ(r.status, 0) << r.err;
    Figures f;
    std::string word;
    std::istringstream in(r.out);
    in >> word >> f.ours.mean >> f.ours.p95 >> f.ours.distinct >> word >> f.reference.mean >> f.reference.p95 >>
        f.reference.distinct >> word >> f.uncovered >> word >> f.isolated;
    return f;
}

class BestColorsTool : public testing::Test {
protected:
    void SetUp() override {
        // A photo, made the same on every run: ImageMagick's rose at the
        // size of a small photo, which no stitch count below divides.
        convert("rose:", "-resize 451x300!", photo);
        convert(photo, "", photo_ppm);
    }

    // The gridded source of the photo, as PPM.
    std::string chart(const std::string& display, int colors, int across, int down, std::vector<std::string> more) {
        std::vector<std::string> args = {display, photo, "--colors", std::to_string(colors), "--stitches",
                                         std::to_string(across) + "x" + std::to_string(down), "--threads", "dmc",
                                         "--source", dir.file("source.png")};
        args.insert(args.end(), more.begin(), more.end());
        const support::RunResult r = run(kTool, args);
        EXPECT_EQ(r.status, 0) << r.err;
        convert(dir.file("source.png"), "", dir.file("source.ppm"));
        return dir.file("source.ppm");
    }

    support::TempDir dir;
    const std::string photo = dir.file("photo.png");
    const std::string photo_ppm = dir.file("photo.ppm");
};

TEST_F(BestColorsTool, BeatsKMeansSnappedToThreadsWithEveryThreadDifferent) {
    for (auto [display, colors] : {std::pair{"-e:8", 16}, {"-e:7", 12}}) {
        // A photo takes Best colours without being told.
        const Figures f = measure(photo_ppm, chart(display, colors, 99, 66, {}), 99, 66, colors);
        SCOPED_TRACE(std::string(display) + ": ours " + std::to_string(f.ours.mean) + " " +
                     std::to_string(f.ours.p95) + ", reference " + std::to_string(f.reference.mean) + " " +
                     std::to_string(f.reference.p95));
        EXPECT_LT(f.ours.mean, f.reference.mean);
        EXPECT_LT(f.ours.p95, f.reference.p95);
        EXPECT_EQ(f.ours.distinct, colors);
        EXPECT_EQ(f.uncovered, 0);
    }
}

TEST_F(BestColorsTool, TheFrequencyRuleStaysOnRequestAndIsFarWorseOnAPhoto) {
    const Figures best = measure(photo_ppm, chart("-e:8", 16, 99, 66, {"--choose", "best"}), 99, 66, 16);
    const Figures frequent = measure(photo_ppm, chart("-e:8", 16, 99, 66, {"--choose", "frequent"}), 99, 66, 16);
    EXPECT_LT(best.ours.mean * 1.5, frequent.ours.mean);
    const support::RunResult wrong = run(kTool, {photo, "--choose", "most"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--choose takes best or frequent"), std::string::npos) << wrong.err;
}

// One stitch per pixel of a photo of more stitches than the colours are
// chosen on: chosen on a coarser grid over the same picture, then every
// stitch (found a band of rows at a time) takes the colour nearest its pixel.
TEST_F(BestColorsTool, AStitchPerPixelOfALargePhotoTakesTheNearestOfItsColours) {
    const std::string large = dir.file("large.png"), source = dir.file("large-source.png");
    convert("rose:", "-resize 640x480!", large);
    const support::RunResult r = run(kTool, {"-e:8", large, "--colors", "8", "--source", source});
    ASSERT_EQ(r.status, 0) << r.err;
    support::RgbImage photo_pixels, chart_pixels;
    ASSERT_TRUE(support::ReadPng(large, photo_pixels));
    ASSERT_TRUE(support::ReadPng(source, chart_pixels));
    ASSERT_EQ(chart_pixels.width, 640);
    ASSERT_EQ(chart_pixels.height, 480);
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const support::Rgb c = chart_pixels.at(x, y);
            colours.insert({c.r, c.g, c.b});
        }
    ASSERT_EQ(colours.size(), 8u);
    for (int i = 0; i < 640 * 480; i += 97) {
        const support::Rgb p = photo_pixels.at(i % 640, i / 640), mine = chart_pixels.at(i % 640, i / 640);
        const Lab lab = srgb_to_lab(p.r, p.g, p.b);
        const double d = ciede2000(lab, srgb_to_lab(mine.r, mine.g, mine.b));
        for (const auto& [cr, cg, cb] : colours)
            EXPECT_LE(d, ciede2000(lab, srgb_to_lab(uint8_t(cr), uint8_t(cg), uint8_t(cb))) + 1e-9) << i;
    }
}

// Off by default, the touches are measured: the clean-up removes most lone
// stitches for a little fidelity; error diffusion makes more of them.
TEST_F(BestColorsTool, CleaningConfettiRemovesLoneStitchesForALittleFidelity) {
    const Figures plain = measure(photo_ppm, chart("-e:8", 16, 99, 66, {}), 99, 66, 16);
    const Figures cleaned = measure(photo_ppm, chart("-e:8", 16, 99, 66, {"--clean"}), 99, 66, 16);
    const Figures dithered = measure(photo_ppm, chart("-e:8", 16, 99, 66, {"--stitch-dither"}), 99, 66, 16);
    EXPECT_LT(cleaned.isolated * 3, plain.isolated);
    EXPECT_LT(cleaned.ours.mean, plain.ours.mean + 0.25);
    EXPECT_GT(dithered.isolated, plain.isolated);
    const support::RunResult wrong = run(kTool, {photo, "--choose", "frequent", "--clean"});
    EXPECT_EQ(wrong.status, 2);
}

}  // namespace
