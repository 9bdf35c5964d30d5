// Threads through the whole program, by keyboard and mouse on the headless
// display: the Usage report's thread key names the DMC threads, and Save
// Output Brush to a name ending in .oxs writes the chart with them, as
// xmllint reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "support/xml_query.h"

namespace {

using support::xpath;
using namespace support::user;

constexpr support::Rgb kWhite{0xFF, 0xFF, 0xFF};

class ThreadRoad : public ::testing::Test {
protected:
    void SetUp() override { support::make_blocks_pcx(dir_); }

    support::RunResult run(const support::RunOptions& base) {
        support::RunOptions options = base;
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    // The thread numbers tessivar-chart names for the blocks picture's kept
    // colours with 4 x 2 stitches, one per kept colour.
    std::vector<std::string> tool_numbers() {
        support::RunOptions tool;
        tool.program = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";
        tool.args = {dir_.file("blocks.pcx"), "--stitches", "4x2", "--usage", "--threads", "dmc"};
        const support::RunResult result = run(tool);
        EXPECT_EQ(result.status, 0) << result.err;
        std::vector<std::string> numbers;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            std::string skip, number;
            for (int i = 0; i < 6; ++i) fields >> skip;
            fields >> number;
            numbers.push_back(number);
        }
        return numbers;
    }

    support::TempDir dir_;
};

TEST_F(ThreadRoad, TheUsageReportsThreadKeyNamesThreadsThatTheOxsSaveCarries) {
    // Load Ungridded Import, the colour reduction as proposed, 4 x 2
    // stitches; in the report the thread key once (DMC); its close box at
    // the right edge, 21 characters a column wide now; Generate Output with
    // the form as it stands; Save Output Brush as blocks.oxs.
    const int close_x = 639 - 21 * 8 + 5;
    support::RunOptions options;
    options.script = "wait 100\nkey L\n" + choose_file("blocks.pcx") + "key enter\nwait 100\n" + set_stitches("4", "2") +
                     "key enter\nwait 100\nkey t\nwait 50\nmove 300 400\nshot " + dir_.file("usage.png") +
                     "\nwait 5\n" + click(close_x, 17) + "wait 30\nkey g\nwait 50\nkey enter\nwait 100\nkey s\n" +
                     choose_file("blocks.oxs") + quit_discarding();
    const support::RunResult result = run(options);
    ASSERT_EQ(result.status, 0) << result.err;

    const std::vector<std::string> numbers = tool_numbers();
    ASSERT_EQ(numbers.size(), 6u);
    support::RgbImage usage;
    ASSERT_TRUE(support::ReadPng(dir_.file("usage.png"), usage));
    const char* shares[] = {" 38%     3", " 13%     1", " 13%     1", " 13%     1", " 13%     1", " 13%     1"};
    for (int k = 0; k < 6; ++k) {
        const int16_t top = static_cast<int16_t>(27 + 14 * k);
        EXPECT_TRUE(support::shows_text(usage, kWhite, {480, top, 639, int16_t(top + 14)},
                                        std::string(shares[k]) + " " + numbers[k]))
            << k << ": " << numbers[k];
    }
    EXPECT_TRUE(support::shows_text(usage, kWhite, {470, 100, 639, 160}, "Threads: DMC"));

    // The chart file, read by xmllint.
    const std::string oxs = dir_.file("blocks.oxs");
    int status = -1;
    xpath(oxs, "/chart", &status);
    ASSERT_EQ(status, 0) << "a well-formed OXS file";
    EXPECT_EQ(xpath(oxs, "string(//properties/@charttitle)"), "blocks");
    EXPECT_EQ(xpath(oxs, "count(//fullstitches/stitch)"), "8");
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(xpath(oxs, "string(//palette_item[@index=\"" + std::to_string(k + 1) + "\"]/@number)"),
                  "DMC " + numbers[k]);
    // Kept colours in rank order A B F E C D: the top-right stitch is C.
    EXPECT_EQ(xpath(oxs, "string(//stitch[@x=\"3\" and @y=\"0\"]/@palindex)"), "5");
}

TEST_F(ThreadRoad, TheChartIsSavedAsOxsWithoutTheGriddedSourceWindow) {
    // The chart made, then the gridded source window (at 20, 12) closed by
    // its close box, its unsaved work discarded: the chart keeps the
    // stitches it shows and saves them alone.
    support::RunOptions options;
    options.script = "wait 100\nkey L\n" + choose_file("blocks.pcx") + "key enter\nwait 100\n" + set_stitches("4", "2") +
                     "key enter\nwait 100\n" + click(506, 17) + "wait 30\nkey g\nwait 50\nkey enter\nwait 100\n" +
                     click(25, 17) + discard_changes() + "wait 30\nkey s\n" + choose_file("blocks.oxs") +
                     quit_discarding();
    const support::RunResult result = run(options);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string oxs = dir_.file("blocks.oxs");
    EXPECT_EQ(xpath(oxs, "count(//fullstitches/stitch)"), "8");
    EXPECT_EQ(xpath(oxs, "string(//stitch[@x=\"3\" and @y=\"0\"]/@palindex)"), "5") << "C, as the chart shows it";
}

}  // namespace
