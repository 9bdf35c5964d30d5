// A gridded source comes back with the grid it was saved with, in every
// format that is read back, and still reads in other tools; one whose file
// carries no grid has it deduced from the whole picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

support::RunResult run_tool(std::vector<std::string> args) { return support::printed::run(kTool, std::move(args)); }

int shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A photo-like picture of 202 x 140 in a few colours whose top rows are one
// colour, as the sky of a photo is: along row 0 no stitch edge shows.
std::string photo(const support::TempDir& dir) {
    const std::string path = dir.file("photo.png");
    EXPECT_EQ(shell("convert -size 202x140 gradient:'#204080-#e0c060' -seed 7 -attenuate 4 +noise Uniform "
                    "-posterize 3 -fill white -draw 'rectangle 0,0 201,7' " + path),
              0);
    return path;
}

TEST(SourceGrid, ASavedSourceComesBackWithItsGridInEveryFormat) {
    support::TempDir dir;
    // Colours in blocks of two stitches across, which the pixels alone would
    // take for stitches twice as wide.
    const std::string picture = dir.file("pairs.png");
    ASSERT_EQ(shell("convert -size 50x70 gradient:'#204080-#e0c060' -seed 7 -attenuate 4 +noise Uniform -posterize 3 "
                    "-scale 200x140! -fill white -draw 'rectangle 0,0 199,7' " + picture),
              0);
    const struct {
        const char* ext;
        std::string reader;  // another tool that must still read the file
    } formats[] = {{"png", "pngtopnm"}, {"lbm", "ilbmtoppm"}, {"pcx", "pcxtoppm"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.ext);
        const std::string source = dir.file(std::string("r.") + f.ext);
        const support::RunResult saved = run_tool({picture, "--stitches", "100x70", "--source", source});
        ASSERT_EQ(saved.status, 0) << saved.err;
        EXPECT_EQ(shell(f.reader + " " + source + " >" + source + ".ppm"), 0);
        const support::RunResult back = run_tool({source, "--gridded"});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(back.out, "stitches 100 70 size 2 2 lines 0\n");
    }
    // Without the grid (a CUT file has no room for it) the pixels decide.
    const std::string plain = dir.file("plain.png");
    ASSERT_EQ(shell("pngtopnm " + dir.file("r.png") + " | pnmtopng >" + plain), 0);
    EXPECT_EQ(run_tool({plain, "--gridded"}).out, "stitches 50 70 size 4 2 lines 0\n");
}

// Files without the grid (passed through netpbm, or a CUT-sized source of
// one pixel a stitch) are deduced from every pixel: whole blocks, every
// stitch counted.
TEST(SourceGrid, ASourceWithoutItsGridIsDeducedFromTheWholePicture) {
    support::TempDir dir;
    const std::string picture = photo(dir), source = dir.file("r.png"), plain = dir.file("plain.png");
    ASSERT_EQ(run_tool({picture, "--stitches", "101x70", "--source", source}).status, 0);
    ASSERT_EQ(shell("pngtopnm " + source + " | pnmtopng >" + plain), 0);
    ASSERT_EQ(contents(plain).find("stitches"), std::string::npos) << "netpbm dropped the grid";
    EXPECT_EQ(run_tool({plain, "--gridded"}).out, "stitches 101 70 size 2 2 lines 0\n");

    const std::string small = dir.file("small.png"), pcx = dir.file("small.pcx"), bare = dir.file("bare.pcx");
    ASSERT_EQ(shell("convert -size 100x66 gradient:red-blue -seed 3 +noise Uniform -posterize 3 " + small), 0);
    ASSERT_EQ(run_tool({small, "--stitches", "100x66", "--source", pcx}).status, 0);
    EXPECT_EQ(run_tool({pcx, "--gridded"}).out, "stitches 100 66 size 1 1 lines 0\n");
    ASSERT_EQ(shell("pcxtoppm " + pcx + " | ppmtopcx >" + bare), 0);
    EXPECT_EQ(run_tool({bare, "--gridded"}).out, "stitches 100 66 size 1 1 lines 0\n");
}

}  // namespace
