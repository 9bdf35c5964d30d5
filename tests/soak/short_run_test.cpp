// The whole editor under random mouse and keyboard scripts: a few thousand
// events for fixed seeds (in three display modes) end by Quit or by the script running out, never by a
// crash, a sanitizer report or a hang. scripts/soak runs the long ones.
#include <gtest/gtest.h>

#include "support/blocks_picture.h"
#include "support/soak_run.h"
#include "support/soak_script.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace soak = support::soak;
using soak::Ending;
using soak::Outcome;
using soak::Script;

TEST(Soak, ScriptsAreReplayableAndNeverQuitBeforeTheirEnd) {
    const soak::FileNames files = {{"A.PCX", "B.LBM"}, {"C.CUT"}};
    const Script one = soak::generate(5, 3000, files);
    EXPECT_EQ(one.text, soak::generate(5, 3000, files).text) << "the same seed gives the same script";
    EXPECT_NE(one.text, soak::generate(6, 3000, files).text);
    EXPECT_GE(one.events, 3000u);
    EXPECT_NE(one.text.find("type A.PCX\n"), std::string::npos) << "the file names are offered";
    const std::string body = one.text.substr(0, one.text.find("# closing"));
    EXPECT_EQ(body.find("key q\n"), std::string::npos) << "Quit's key only in the closing lines";
    EXPECT_EQ(one.text.substr(body.size()), soak::closing_lines());
}

TEST(Soak, ShortRunsEndCleanly) {
    for (uint64_t seed : {1, 2, 3}) {
        support::TempDir dir;
        const soak::DisplayMode& mode = soak::display_mode(seed);
        const Script script = soak::generate(seed, 3000, soak::prepare_workspace(dir), mode.screen);
        const Outcome outcome = soak::run(script.text, dir, mode, 300);
        EXPECT_NE(outcome.ending, Ending::Failed) << "seed " << seed << " (" << mode.switches << "): " << soak::describe(outcome);
    }
}

// The closing lines reach the usage report's close box, which stands at the
// screen's right edge, on the small screen and on the large one too.
TEST(Soak, TheClosingLinesCloseTheUsageReportOnEveryScreen) {
    const soak::DisplayMode modes[] = {{"-e:8;", {320, 200}}, {"-e:7;", {640, 480}}, {"-v:3;", {1024, 768}}};
    for (const soak::DisplayMode& mode : modes) {
        SCOPED_TRACE(mode.switches);
        support::TempDir dir;
        support::make_blocks_pcx(dir);
        const std::string report_up = "wait 100\nkey L\n" + support::user::choose_file("blocks.pcx") +
                                      "key enter\nwait 100\nkey enter\nwait 300\n";
        const Outcome outcome = soak::run(report_up + soak::closing_lines(mode.screen), dir, mode, 60);
        EXPECT_EQ(outcome.ending, Ending::Quit) << soak::describe(outcome);
    }
}

}  // namespace
