// Print > Pattern through the whole program on the headless display: a
// gridded source of 120 x 30 stitches printed on a PDF printer whose ports
// and network name one file (no question asked, a note naming the file) and
// on a PostScript printer; the pages read back by poppler and Ghostscript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using namespace support::user;
using support::printed::pages;
using support::printed::run;
using support::printed::text;

const std::string kTool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

// One printer whose every way leads to one file.
std::string table(const std::string& language, const std::string& file) {
    return "[table]\nformat = 1\ncurrent = 1\n\n[printer]\nname = Pattern printer\nmodel = R\nlanguage = " + language +
           "\nmedia = A4\nmargins = 10mm\nres = 75x75 150x150 300x300\nlpt1 = file:" + file + "\nlpt2 = file:" + file +
           "\nnetwork = file:" + file + "\n";
}

class PatternPrintRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // Two colours in halves: 120 x 30 stitches of one pixel, three chart
        // pages across (columns 1-50, 49-98, 97-120) and one down.
        const std::string ppm = dir_.file("halves.ppm"), pcx = dir_.file("halves.pcx");
        ASSERT_EQ(std::system(("ppmmake rgb:c8/28/28 60 30 > '" + dir_.file("a.ppm") + "' && ppmmake rgb:28/28/c8 60 30 > '" +
                               dir_.file("b.ppm") + "' && pnmcat -lr '" + dir_.file("a.ppm") + "' '" + dir_.file("b.ppm") +
                               "' > '" + ppm + "' && ppmtopcx -planes 4 '" + ppm + "' > '" + pcx + "' 2>/dev/null")
                                  .c_str()),
                  0);
        ASSERT_EQ(run(kTool, {pcx, "--stitches", "120x30", "--source", dir_.file("source.pcx")}).status, 0);
    }
    support::RunResult run_editor(const std::string& script) {
        support::RunOptions options;
        options.script = "wait 100\n" + script + "key q\n";
        options.workingDir = dir_.path().string();
        return support::RunProgram(options);
    }
    // The gridded source loaded as it was made: 120 x 30 stitches.
    static std::string load() {
        return "key l\n" + choose_file("source.pcx") + set_stitches("120", "30") + "key enter\nwait 50\n";
    }
    support::TempDir dir_;
};

TEST_F(PatternPrintRoad, APdfPrinterGetsTheKeyAndChartPagesAsTheExportHasThem) {
    dir_.write("bd.pdt", table("pdf", "printed.pdf"));
    const support::RunResult result = run_editor(load() + "key n\nwait 100\nshot " + dir_.file("note.png") +
                                                 "\nclick 320 240\nwait 20\nkey e\n" + choose_file("export.pdf"));
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string printed = dir_.file("printed.pdf");
    EXPECT_EQ(pages(printed), 4) << "the key page and three chart pages";
    EXPECT_TRUE(text(printed) == text(dir_.file("export.pdf"))) << "the same pages";
    EXPECT_NE(text(printed).find("chart page 3 of 3"), std::string::npos);
    support::RgbImage note;
    ASSERT_TRUE(support::ReadPng(dir_.file("note.png"), note));
    EXPECT_TRUE(support::shows_text(note, {255, 255, 255}, {0, 0, 639, 479}, "The print was written to"));
}

TEST_F(PatternPrintRoad, APostScriptPrinterGetsTheSamePagesAsPostScript) {
    dir_.write("bd.pdt", table("ps", "printed.ps"));
    const support::RunResult result = run_editor(load() + "key n\nwait 100\nclick 320 240\nwait 20\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string ps = dir_.file("printed.ps"), pdf = dir_.file("from-ps.pdf");
    EXPECT_EQ(support::printed::read_file(ps).rfind("%!PS", 0), 0u);
    ASSERT_EQ(run("/usr/bin/ps2pdf", {ps, pdf}).status, 0);
    EXPECT_EQ(pages(pdf), 4);
    EXPECT_NE(text(pdf).find("Stitches in all: 3600"), std::string::npos);
}

}  // namespace
