// Saving as OXS from the editor and what is then unsaved, through the whole
// program by mouse and keys on the headless display: the chart's own
// touch-ups (with Undo, colour bars and repeats) and Change Colors in the
// file Save Output Brush writes (read back by xmllint and by Python's
// xml.etree), Export OXS writing the gridded source's; the
// windows whose work the file holds asking nothing at Quit, and what it
// cannot hold still asked about; Source Grid Size as unsaved work of the
// Source window until Undo brings the saved grid back; the PDF pattern,
// exported and printed, of the touched-up chart (read back by poppler).
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/blocks_picture.h"
#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"
#include "support/xml_query.h"

namespace {

using namespace support::blocks;
using namespace support::user;

// The 4 x 2 source of 10 x 10 stitches on the 640 x 480 screen: stitch
// (c, r) from (21 + 10 c, 23 + 10 r); the default chart's square (c, r)
// inside from (178 + 8 c, 24 + 8 r). Swatch n of the Touch Up Palette is
// colour index n + 2.
std::string on_stitch(int c, int r) { return std::to_string(26 + 10 * c) + " " + std::to_string(28 + 10 * r); }
std::string on_square(int c, int r) { return std::to_string(181 + 8 * c) + " " + std::to_string(27 + 8 * r); }
std::string swatch(int n) { return click(57 + 12 * n, 96); }
const std::string kOpenPalette = "key p\nwait 50\n";
const std::string kGenerate = "key g\nwait 50\nkey enter\nwait 100\n";
const std::string kUndo = "key ctrl+z\nwait 20\n", kRedo = "key ctrl+y\nwait 20\n";
std::string touch_square(int swatch_number, int c, int r) {
    return swatch(swatch_number) + "click " + on_square(c, r) + "\nwait 20\n";
}

// Every full stitch of an OXS file as Python's XML parser reads it:
// (x, y) -> the colour of its palette item, "RRGGBB".
std::map<std::pair<int, int>, std::string> stitch_colours(const std::string& oxs) {
    const char* reader =
        "import sys, xml.etree.ElementTree as ET\n"
        "root = ET.parse(sys.argv[1]).getroot()\n"
        "colours = {p.get('index'): p.get('color') for p in root.iter('palette_item')}\n"
        "for s in root.iter('stitch'): print(s.get('x'), s.get('y'), colours[s.get('palindex')])\n";
    const support::RunResult result = support::printed::run("/usr/bin/python3", {"-c", reader, oxs});
    EXPECT_EQ(result.status, 0) << result.err;
    std::map<std::pair<int, int>, std::string> stitches;
    std::istringstream lines(result.out);
    int x, y;
    std::string colour;
    while (lines >> x >> y >> colour) stitches[{x, y}] = colour;
    return stitches;
}

std::string hex(const Colour& c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c[0], c[1], c[2]);
    return text;
}

// The blocks source's stitches, row by row, with the given ones changed.
std::map<std::pair<int, int>, std::string> source_stitches(std::map<std::pair<int, int>, Colour> changed = {}) {
    const Colour rows[2][4] = {{A, A, B, C}, {D, E, F, A}};
    std::map<std::pair<int, int>, std::string> stitches;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const auto at = changed.find({x, y});
            stitches[{x, y}] = hex(at == changed.end() ? rows[y][x] : at->second);
        }
    return stitches;
}

bool asks_about(const support::RgbImage& shot, const std::string& title) {
    return support::shows_text(shot, support::Rgb{0xFF, 0xFF, 0xFF}, {40, 220, 600, 240},
                               "The " + title + " window has changes that were not saved.  Discard them?");
}

class OxsSaveRoad : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::make_blocks_source(dir_)); }
    // Runs the editor on the loaded source with script, then Quit: answered
    // for every window unless all is saved (the run fails on a question
    // nobody answers).
    void run(const std::string& script, bool all_saved) {
        support::RunOptions options;
        options.script = "wait 100\n" + load_source("source.pcx") + script + (all_saved ? "key q\n" : quit_discarding());
        options.workingDir = dir_.path().string();
        const support::RunResult result = support::RunProgram(options);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    // Quit's question shot and kept from: the editor goes on.
    std::string quit_shot(const std::string& name) {
        return "key q\nwait 20\nmove 600 470\nshot " + dir_.file(name) + "\n" + keep_changes();
    }
    support::RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }
    support::TempDir dir_;
};

TEST_F(OxsSaveRoad, TheChartsTouchUpsAreInItsFileAndTheSourceExportKeepsTheSources) {
    // Chart square (3, 0), C, touched up in F; Save Output Brush as
    // chart.oxs, then Export OXS to the proposed source.oxs: nothing is
    // left unsaved.
    run(kGenerate + kOpenPalette + touch_square(2, 3, 0) + "key s\n" + choose_file("chart.oxs") +
            "key x\nwait 50\nkey enter\nwait 100\n",
        true);

    const std::string chart = dir_.file("chart.oxs");
    int status = -1;
    support::xpath(chart, "/chart", &status);
    ASSERT_EQ(status, 0) << "well-formed for xmllint";
    EXPECT_EQ(support::xpath(chart, "count(//fullstitches/stitch)"), "8");
    EXPECT_EQ(stitch_colours(chart), source_stitches({{{3, 0}, F}})) << "the touched stitch";
    EXPECT_EQ(stitch_colours(dir_.file("source.oxs")), source_stitches()) << "the source was not touched";

    // Change Colors: kept colour 0 (A) gets full blue, which the chart's file
    // carries; it then holds the colour change of both windows.
    const std::string mixing = "key C\nwait 50\nmove 582 405\npress left\nwait 5000\nrelease left\nmove 5 5\n"
                               "press right\nrelease right\nwait 50\n";
    run(kGenerate + mixing + "key s\n" + choose_file("mixed.oxs"), true);
    auto mixed = source_stitches();
    for (auto& [at, colour] : mixed)
        if (colour == hex(A)) colour = hex({A[0], A[1], 255});
    EXPECT_EQ(stitch_colours(dir_.file("mixed.oxs")), mixed);
}

TEST_F(OxsSaveRoad, UndoBackToTheSavedChartAsksNothingAndWhatTheFileCannotHoldIsAsked) {
    // Saved with a touch-up, touched again and undone: as saved, and saved
    // again without the undone touch.
    run(kGenerate + kOpenPalette + touch_square(2, 3, 0) + "key s\n" + choose_file("chart.oxs") +
            touch_square(1, 0, 0) + kUndo + "key s\n" + choose_file("undone.oxs"),
        true);
    EXPECT_EQ(stitch_colours(dir_.file("undone.oxs")), source_stitches({{{3, 0}, F}}));

    // Undone past the save, then redone to it.
    run(kGenerate + kOpenPalette + touch_square(2, 3, 0) + "key s\n" + choose_file("again.oxs") + kUndo +
            quit_shot("undone.png") + kRedo,
        true);
    EXPECT_TRUE(asks_about(image("undone.png"), "Output"));

    // Dark grey (index 14, swatch 12) is no kept colour: the file has cloth
    // there, so the chart still asks. A touched-up source saved from a chart
    // that has the same stitches is saved too; a source that differs from the
    // chart's file is not.
    run(kGenerate + kOpenPalette + touch_square(12, 1, 1) + "key s\n" + choose_file("grey.oxs") +
            quit_shot("grey.png") + kUndo + swatch(1) + "click " + on_stitch(3, 0) + "\nwait 20\n" +
            "key s\n" + choose_file("differs.oxs") + quit_shot("differs.png"),
        false);
    EXPECT_EQ(stitch_colours(dir_.file("grey.oxs")).count({1, 1}), 0u) << "cloth: no stitch";
    EXPECT_TRUE(asks_about(image("grey.png"), "Output"));
    EXPECT_TRUE(asks_about(image("differs.png"), "Source"));

    run(kOpenPalette + swatch(1) + "click " + on_stitch(3, 0) + "\nwait 20\n" + kGenerate + "key s\n" +
            choose_file("both.oxs"),
        true);
    EXPECT_EQ(stitch_colours(dir_.file("both.oxs")), source_stitches({{{3, 0}, B}}));
}

TEST_F(OxsSaveRoad, ColourBarsAndRepeatsAreNoStitchesOfTheSource) {
    // Colour bars (two columns of 8 left of the squares, which move 16 to
    // the right): square (3, 0) in F and bar square (0, 1) in B. The file
    // has the piece's stitches alone; the touched bar keeps the chart asking.
    const std::string with_bars = "key g\nwait 50\nkey a\nwait 5\nkey enter\nwait 100\n";
    run(with_bars + kOpenPalette + swatch(2) + "click 221 27\nwait 20\n" + swatch(0) + "click 181 35\nwait 20\n" +
            "key s\n" + choose_file("bars.oxs") + quit_shot("bars.png"),
        false);
    EXPECT_EQ(stitch_colours(dir_.file("bars.oxs")), source_stitches({{{3, 0}, F}}));
    EXPECT_TRUE(asks_about(image("bars.png"), "Output"));

    // Repeated twice across, the source's stitch (3, 0) touched in B first:
    // Export OXS writes the whole piece, which holds the chart but not the
    // source (it loads back as the piece). Then the second repeat's first
    // square in F, saved from the chart.
    const std::string repeated = "key g\nwait 50\nkey e\nwait 5\n" + retype("2") + "key enter\nwait 100\n";
    run(kOpenPalette + swatch(1) + "click " + on_stitch(3, 0) + "\nwait 20\n" + repeated +
            "key x\nwait 50\nkey enter\nwait 100\n" + quit_shot("repeat.png") + swatch(2) + "click " +
            on_square(4, 0) + "\nwait 20\nkey s\n" + choose_file("repeat.oxs"),
        false);
    EXPECT_TRUE(asks_about(image("repeat.png"), "Source"));
    const auto tile = source_stitches({{{3, 0}, B}});
    auto piece = tile;
    for (const auto& [at, colour] : tile) piece[{at.first + 4, at.second}] = colour;
    EXPECT_EQ(stitch_colours(dir_.file("source.oxs")), piece);
    piece[{4, 0}] = hex(F);
    EXPECT_EQ(stitch_colours(dir_.file("repeat.oxs")), piece);
}

TEST_F(OxsSaveRoad, SourceGridSizeIsUnsavedWorkUntilUndoneAndSavedWithTheSource) {
    // 2 x 1 stitches instead of 4 x 2: Quit asks; undone, it asks nothing;
    // redone, it asks again, and a save of the source ends that.
    const std::string regrid = "key G\nwait 50\n" + set_stitches("2", "1") + "key enter\nwait 50\n";
    run(regrid + quit_shot("regridded.png") + kUndo + "key q\nwait 20\n", true);
    EXPECT_TRUE(asks_about(image("regridded.png"), "Source"));

    run(regrid + kUndo + kRedo + quit_shot("redone.png") + "key S\n" + choose_file("regridded.pcx"), true);
    EXPECT_TRUE(asks_about(image("redone.png"), "Source"));
}

// A pattern of the blocks source as poppler's layout text shows it: the
// key's stitch count for each symbol (page 1) and the chart page's symbol
// of each stitch (page 2, rows numbered from the bottom, a row's number
// before its first symbol).
struct PatternText {
    std::map<std::string, int> key;
    std::map<std::pair<int, int>, std::string> chart;
};

PatternText pattern_text(const std::string& pdf) {
    PatternText pattern;
    std::istringstream key(support::printed::layout_text(pdf, 1));
    std::string line;
    bool in_key = false;
    while (std::getline(key, line)) {
        if (line.rfind("Thread:", 0) == 0) break;
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        if (in_key && word.size() >= 4) pattern.key[word.front()] = std::stoi(word[word.size() - 3]);
        in_key = in_key || (!word.empty() && word.front() == "Symbol");
    }
    std::vector<std::vector<std::string>> rows;
    std::istringstream page(support::printed::layout_text(pdf, 2));
    while (std::getline(page, line)) {
        std::istringstream words(line);
        std::vector<std::string> word{std::istream_iterator<std::string>(words), {}};
        if (!word.empty() && word.front() == "1" && word.size() > 1) word.erase(word.begin());
        if (word.size() == 4) rows.push_back(word);
    }
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) pattern.chart[{int(x), int(y)}] = rows[y][x];
    return pattern;
}

// Whether a pattern shows stitches as they are: one symbol for each colour
// and a symbol for no other, each key count that colour's stitches.
void expect_pattern_of(const PatternText& pattern, const std::map<std::pair<int, int>, std::string>& stitches) {
    ASSERT_EQ(pattern.chart.size(), stitches.size()) << "a 4 x 2 chart page";
    std::map<std::string, std::string> symbol_of;  // colour -> symbol
    std::map<std::string, int> count;              // symbol -> stitches
    for (const auto& [at, colour] : stitches) {
        const std::string& symbol = pattern.chart.at(at);
        EXPECT_EQ(symbol_of.emplace(colour, symbol).first->second, symbol) << colour << " has one symbol";
        ++count[symbol];
    }
    EXPECT_EQ(symbol_of.size(), count.size()) << "no two colours share a symbol";
    EXPECT_EQ(pattern.key, count);
}

TEST_F(OxsSaveRoad, ThePdfPatternExportedAndPrintedIsTheTouchedChart) {
    // Export PDF Pattern before any chart, then chart square (3, 0), C,
    // touched up in F; Export PDF Pattern and Print > Pattern on a PDF
    // printer writing one file.
    dir_.write("bd.pdt", "[table]\nformat = 1\ncurrent = 1\n\n[printer]\nname = Pattern printer\nmodel = R\n"
                         "language = pdf\nmedia = A4\nmargins = 10mm\nres = 75x75 150x150 300x300\n"
                         "lpt1 = file:printed.pdf\nlpt2 = file:printed.pdf\nnetwork = file:printed.pdf\n");
    run("key e\n" + choose_file("source.pdf") + kGenerate + kOpenPalette + touch_square(2, 3, 0) + "key e\n" +
            choose_file("chart.pdf") + "key n\nwait 100\nclick 320 240\nwait 20\n",
        false);
    expect_pattern_of(pattern_text(dir_.file("source.pdf")), source_stitches());
    expect_pattern_of(pattern_text(dir_.file("chart.pdf")), source_stitches({{{3, 0}, F}}));
    expect_pattern_of(pattern_text(dir_.file("printed.pdf")), source_stitches({{{3, 0}, F}}));
}

}  // namespace
