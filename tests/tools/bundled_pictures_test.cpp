// The pictures shipped in pictures/ are what tessivar-pictures draws, and
// other programs read them as the pictures we drew.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-pictures";
const std::string kShipped = std::string(TESSIVAR_SOURCE_DIR) + "/pictures/";
const char* const kPictures[] = {"title.bbm", "meadow.lbm", "sailboat.pcx"};

// A file that cannot be opened reads as empty and raises no error, so emptiness has to be checked
// by the caller.
std::vector<char> bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A decoded picture whose pixels read as hex colours.
struct Ppm : support::RgbImage {
    // Hides RgbImage::at, so the inner call is qualified to keep it from calling itself. Eight
    // bytes hold six digits and the terminating zero: {255, 168, 32} reads "FFA820".
    std::string at(int x, int y) const {
        const support::Rgb c = RgbImage::at(x, y);
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
        return text;
    }
};

Ppm decode(const std::string& converter, const std::string& picture) {
    support::RunOptions options;
    options.program = "/bin/sh";
    // The shell finds the converter on the PATH, and the single quotes keep a path with spaces as
    // one argument.
    options.args = {"-c", converter + " '" + picture + "'"};
    const support::RunResult result = support::RunProgram(options);
    Ppm ppm;
    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value; the
    // callers assert the size before they read pixels.
    EXPECT_EQ(result.status, 0) << converter << " " << picture << ": " << result.err;
    EXPECT_TRUE(support::ParsePpm(result.out, ppm)) << converter << " " << picture;
    return ppm;
}

// The tool draws into a temporary directory, and the comparison is byte for byte, so a change to
// the drawing or to the encoding also calls for new files in pictures/.
TEST(BundledPictures, ShippedFilesAreTheGeneratorsOutput) {
    ASSERT_TRUE(std::filesystem::exists(kTool)) << "build the tessivar-pictures target";
    support::TempDir dir;
    support::RunOptions options;
    options.program = kTool;
    options.args = {dir.path().string()};
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* name : kPictures) {
        const std::vector<char> made = bytes(dir.file(name));
        // Two missing files would compare equal as empty vectors, so the fresh one must have
        // content first.
        EXPECT_FALSE(made.empty()) << name;
        EXPECT_EQ(made, bytes(kShipped + name)) << name << " differs from a fresh drawing";
    }
}

// Needs the Netpbm converters ilbmtoppm and pcxtoppm. Each size is asserted first so that the
// sampled points lie inside the picture.
TEST(BundledPictures, OtherProgramsReadThemAsDrawn) {
    const Ppm title = decode("ilbmtoppm", kShipped + "title.bbm");
    ASSERT_EQ(title.width, 640);
    ASSERT_EQ(title.height, 480);
    EXPECT_EQ(title.at(5, 5), "B02030") << "the border's cranberry row";
    EXPECT_EQ(title.at(41, 101), "B02030") << "the first stitch of the T";
    EXPECT_EQ(title.at(305, 380), "F4ECD8") << "the cream chart paper";
    EXPECT_EQ(title.at(305, 384), "DCD0B4") << "a chart line";

    const Ppm meadow = decode("ilbmtoppm", kShipped + "meadow.lbm");
    ASSERT_EQ(meadow.width, 160);
    ASSERT_EQ(meadow.height, 120);
    EXPECT_EQ(meadow.at(125, 22), "FFA820") << "the sun's centre";
    EXPECT_EQ(meadow.at(80, 110), "286820") << "the meadow";

    const Ppm sailboat = decode("pcxtoppm", kShipped + "sailboat.pcx");
    ASSERT_EQ(sailboat.width, 200);
    ASSERT_EQ(sailboat.height, 150);
    EXPECT_EQ(sailboat.at(40, 30), "FFD030") << "the sun's centre";
    EXPECT_EQ(sailboat.at(100, 100), "804020") << "the hull";
}

}  // namespace
