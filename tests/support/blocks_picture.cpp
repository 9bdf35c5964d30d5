/*
 * Draws the picture as a binary PPM in memory, writes it to the caller's directory and has
 * ppmtopcx convert it. The chart tool can then turn that PCX into the gridded source.
 */
#include "support/blocks_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace support {

std::string make_blocks_pcx(const TempDir& dir, const std::string& name) {
    using namespace blocks;
    const Colour grid[2][4] = {{A, A, B, C}, {D, E, F, G}};
    const int strewn[2][4] = {{0, 0, 0, 10}, {20, 5, 0, 40}};
    std::string ppm = "P6\n40 20\n255\n";
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int bx = x / 10, by = y / 10;
            const int nth = (y % 10) * 10 + x % 10;
            // nth counts a block's pixels row by row from 0, so the strewn B pixels fill its top
            // rows first: 40 in G's block cover y 10 to 13 and leave 60 of G.
            const Colour& c = nth < strewn[by][bx] ? B : grid[by][bx];
            for (int v : c) ppm += static_cast<char>(v);
        }
    const std::string ppm_path = dir.write(name + ".ppm", ppm);
    const std::string pcx = dir.file(name);
    EXPECT_EQ(std::system(("ppmtopcx -planes 4 '" + ppm_path + "' > '" + pcx + "' 2>/dev/null").c_str()), 0);
    return pcx;
}

bool make_blocks_source(const TempDir& dir) {
    make_blocks_pcx(dir);
    RunOptions tool;
    tool.program = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
    tool.args = {dir.file("blocks.pcx"), "--stitches", "4x2", "--source", dir.file("source.pcx")};
    return RunProgram(tool).status == 0;
}

}  // namespace support
