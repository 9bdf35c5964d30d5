// Settings remembered from one run of the editor to the next, as a user
// meets them on the headless display: the picture requester's directory,
// the import grid, the chart settings and the display mode come back; the
// switches win over the file; a damaged file is ignored with a message
// naming it and kept aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace fs = std::filesystem;
using support::RgbImage;
using namespace support::user;

constexpr support::Rgb kWhite{0xFF, 0xFF, 0xFF};
const _rect kScreen{0, 0, 639, 479};

class SettingsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.file("pictures"));
        support::make_blocks_pcx(dir_);
        fs::rename(dir_.file("blocks.pcx"), dir_.file("pictures/blocks.pcx"));
    }
    support::RunResult run(const std::string& script, const std::string& display = "-e:7;",
                           const std::string& working = "") {
        support::RunOptions options;
        options.env = {{"METAPARM", display}, {"XDG_CONFIG_HOME", dir_.file("config")}};
        options.script = "wait 100\n" + script + quit_discarding();
        options.workingDir = working.empty() ? dir_.path().string() : working;
        return support::RunProgram(options);
    }
    std::string settings() const { return support::printed::read_file(settings_file()); }
    std::string settings_file() const { return dir_.file("config/tessivar/settings.ini"); }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }

    support::TempDir dir_;
};

// The picture imported as 4 x 2 stitches, the Usage window closed.
std::string import_blocks(const std::string& grid) {
    return "key L\n" + choose_file("blocks.pcx") + "key enter\nwait 100\n" + grid + "key enter\nwait 100\n" +
           click(506, 17) + "wait 30\n";
}

TEST_F(SettingsRoad, TheNextRunStartsWhereTheLastOneEnded) {
    // First run, in pictures/: 4 x 2 stitches, a chart with symbols, an OXS file.
    const support::RunResult first =
        run(import_blocks(set_stitches("4", "2")) + "key g\nwait 50\nkey o\nkey enter\nwait 100\n" +
                "key x\nwait 50\nkey enter\nwait 100\n",  // Export OXS to the name proposed
            "-e:7;", dir_.file("pictures"));
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string written = settings();
    for (const std::string& line : std::vector<std::string>{"mode=-e:7", "pictures=" + dir_.file("pictures/"), "stitches=4x2",
                                   "stitch size=10x10", "symbols=1", "kept=6", "maker=none",
                                                            "oxs=" + dir_.file("pictures/")})
        EXPECT_NE(written.find("\n" + line + "\n"), std::string::npos) << line << " in\n" << written;

    // Second run, elsewhere: the requester opens in pictures/ and the
    // Gridding dialog proposes the last grid, which OK takes.
    const support::RunResult second =
        run(import_blocks("shot " + dir_.file("gridding.png") + "\n"), "-e:7;", dir_.path().string());
    ASSERT_EQ(second.status, 0) << second.err;
    const RgbImage gridding = image("gridding.png");
    for (const auto& [field, number] :
         {std::pair{kStitchesX, "4"}, {kStitchesY, "2"}, {kSizeX, "10"}, {kSizeY, "10"}})
        EXPECT_TRUE(support::shows_text(gridding, kWhite, field, number)) << number;
    EXPECT_EQ(settings(), written) << "the chart settings came back and went out again";
}

// The blocks picture imported, the colour reduction dialog given its keys
// before OK and the Gridding dialog its lines; a shot of the screen with the
// Usage report (the picture in its reduced colours beside the counts).
std::string import_and_shoot(const std::string& dialog_keys, const std::string& gridding, const std::string& shot) {
    return "key L\n" + choose_file("blocks.pcx") + dialog_keys + "key enter\nwait 100\n" + gridding +
           "key enter\nwait 100\nmove 600 470\nshot " + shot + "\n" + click(506, 17) + "wait 30\n";
}

// The rule that chose the kept colours and the knitting gauge: BEST pressed
// (the blocks picture fits the display, so by itself the editor keeps its
// most frequent colours) is what the next run's import starts with, and
// taking the Best colours back with Ctrl+Z turns the rule back.
TEST_F(SettingsRoad, TheNextImportFollowsTheKeptColourRuleLastChosenAndTheGauge) {
    const std::string gauge_and_grid = "key g\nwait 20\ntype 22/30\nkey enter\nkey enter\nwait 20\n" +
                                       click(290, 227) + retype("4");
    const auto run_in = [&](const std::string& config, const std::string& script) {
        support::RunOptions options;
        options.env = {{"METAPARM", "-e:7;"}, {"XDG_CONFIG_HOME", dir_.file(config)}};
        options.script = "wait 100\n" + script + quit_discarding();
        options.workingDir = dir_.file("pictures");
        const support::RunResult result = support::RunProgram(options);
        EXPECT_EQ(result.status, 0) << result.err;
    };
    const auto settings_in = [&](const std::string& config) {
        return support::printed::read_file(dir_.file(config + "/tessivar/settings.ini"));
    };
    // By itself: the most frequent colours, and nothing written of a rule.
    run_in("fresh", import_and_shoot("", gauge_and_grid, dir_.file("frequent.png")));
    EXPECT_EQ(settings_in("fresh").find("rule="), std::string::npos) << settings_in("fresh");

    run_in("config", import_and_shoot("key b\nwait 100\n", gauge_and_grid, dir_.file("best.png")));
    const std::string written = settings_in("config");
    EXPECT_NE(written.find("\nrule=best\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\ngauge=22/30\n"), std::string::npos) << written;
    EXPECT_FALSE(image("best.png").pixels == image("frequent.png").pixels) << "Best colours differ from the picture's own";

    // The next run: the same Best colours without BEST, the gauge proposed
    // with the grid; then Ctrl+Z takes them back, picture and all.
    const std::string gridding_shot = "move 600 470\nshot " + dir_.file("gridding.png") + "\n";
    run_in("config", import_and_shoot("", gridding_shot, dir_.file("remembered.png")));
    EXPECT_TRUE(image("remembered.png").pixels == image("best.png").pixels);
    EXPECT_TRUE(support::shows_text(image("gridding.png"), kWhite, kScreen, "gauge 22/30"));
    run_in("config", import_and_shoot("key ctrl+z\nwait 100\n", "", dir_.file("taken_back.png")));
    EXPECT_TRUE(image("taken_back.png").pixels == image("frequent.png").pixels);
    EXPECT_NE(settings_in("config").find("\nrule=frequent\n"), std::string::npos) << settings_in("config");
}

TEST_F(SettingsRoad, TheRememberedDisplayServesOnlyWhenNoSwitchNamesOne) {
    fs::create_directories(dir_.file("config/tessivar"));
    dir_.write("config/tessivar/settings.ini", "[display]\nmode=-e:6\n");
    const struct {
        const char* metaparm;
        int height;
    } cases[] = {{"-;", 350}, {"-e:7;", 480}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metaparm);
        ASSERT_EQ(run("shot " + dir_.file("screen.png") + "\n", c.metaparm).status, 0);
        EXPECT_EQ(image("screen.png").height, c.height);
    }
    EXPECT_NE(settings().find("mode=-e:7\n"), std::string::npos) << "the display of the last run";
}

TEST_F(SettingsRoad, AFileNotUnderstoodIsNamedAndNeverStopsTheEditor) {
    fs::create_directories(dir_.file("config/tessivar"));
    const struct {
        const char* text;
        const char* word;  // of the message
        bool kept_aside;
    } cases[] = {
        {"[chart\nsymbols=1\n", "damaged", true},
        {"[chart]\nsquare=huge\nsymbols=1\n", "chart.square", false},
        {"[chart]\nsymbols=1\n[colours]\nrule=often\n", "colours.rule", false},
        {"[chart]\nsymbols=1\n[grid]\ngauge=22\n", "grid.gauge", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dir_.write("config/tessivar/settings.ini", c.text);
        fs::remove(settings_file() + ".damaged");
        const support::RunResult result = run("shot " + dir_.file("message.png") + "\nclick 320 240\nwait 20\n");
        ASSERT_EQ(result.status, 0) << result.err;
        const RgbImage shot = image("message.png");
        EXPECT_TRUE(support::shows_text(shot, kWhite, kScreen, "settings.ini"));
        EXPECT_TRUE(support::shows_text(shot, kWhite, kScreen, c.word));
        EXPECT_EQ(fs::exists(settings_file() + ".damaged"), c.kept_aside);
        if (c.kept_aside) {
            EXPECT_EQ(support::printed::read_file(settings_file() + ".damaged"), c.text);
        }
        // The settings understood are taken, and a whole file written at Quit.
        EXPECT_NE(settings().find("[chart]\n"), std::string::npos);
        EXPECT_EQ(settings().find("square=huge"), std::string::npos);
        EXPECT_EQ(settings().find("symbols=1") != std::string::npos, !c.kept_aside);
    }
}

}  // namespace
