// The program as a whole, started headless: graphics come up on the VGA
// screen and the Quit key shuts them down with the kit's status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {
TEST(Program, StartsHeadlessShowsTheScreenAndEndsOnQuit) {
    support::TempDir dir;
    const std::string shot = dir.file("screen.png");
    support::RunOptions options;
    options.env = {{"METAPARM", "-e:7;"}};
    options.script = "shot " + shot + "\nkey q\n";
    const support::RunResult result = support::RunProgram(options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;

    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    EXPECT_EQ(image.at(0, 20), (support::Rgb{0, 0, 0}));
    EXPECT_EQ(image.at(639, 479), (support::Rgb{0, 0, 0}));
    int pointerPixels = 0;  // the pointer starts at (100, 100)
    for (int y = 95; y < 125; ++y)
        for (int x = 95; x < 120; ++x) pointerPixels += !(image.at(x, y) == support::Rgb{0, 0, 0});
    EXPECT_GT(pointerPixels, 10);

    // A third-party reader agrees on the picture's size.
    std::FILE* identify = popen(("identify -format '%w %h' " + shot).c_str(), "r");
    ASSERT_NE(identify, nullptr);
    char size[32] = {};
    ASSERT_NE(std::fgets(size, sizeof size, identify), nullptr);
    pclose(identify);
    EXPECT_STREQ(size, "640 480");
}
}  // namespace
