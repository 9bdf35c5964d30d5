// The editor's screens as a user reads them on the small and the usual
// display: every label of the output form whole, clear of its neighbours'
// boxes and text, and the message panels' texts readable on their ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/blocks_picture.h"
#include "support/contrast.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

using support::Rgb;
using support::RgbImage;
using support::contrast;
using support::user::choose_file;
using support::user::quit_discarding;

constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

struct Mode {
    const char* switches;
    int width, height;
};
constexpr Mode kModes[] = {{"-e:8;", 320, 200}, {"-v:1;", 640, 480}, {"-e:7;", 640, 480}};

class ReadableScreens : public ::testing::Test {
protected:
    // The gridded source: the blocks picture as 4 x 2 stitches of 10 x 10.
    void SetUp() override { ASSERT_TRUE(support::make_blocks_source(dir_)); }
    // Runs the editor on the mode with the source loaded (its Gridding
    // dialog accepted as it stands), then script, then Quit.
    void run(const Mode& mode, const std::string& script) {
        support::RunOptions options;
        options.env = {{"METAPARM", mode.switches}};
        options.workingDir = dir_.path().string();
        options.script = "wait 100\nkey l\n" + choose_file("source.pcx") + "key enter\nwait 100\n" + script +
                         quit_discarding(mode.width, mode.height);
        const support::RunResult result = support::RunProgram(options);
        ASSERT_EQ(result.status, 0) << result.err;
    }
    std::string shot(const Mode& mode, const std::string& name) {
        return "move " + std::to_string(mode.width - 1) + " " + std::to_string(mode.height - 1) + "\nshot " +
               dir_.file(name) + "\n";
    }
    RgbImage image(const std::string& name) { return support::read_png(dir_.file(name)); }
    support::TempDir dir_;
};

// A label read whole glyph by glyph: a box, a field or another label that
// runs into one of its cells makes it unreadable there.
TEST_F(ReadableScreens, EveryLabelOfTheOutputFormReadsWhole) {
    const char* labels[] = {"Output",       "Colors",          "Grid Size",   "Output as Symbols", "Numerical Symbols",
                            "Show Edges Only", "Add Colorbars", "Dotted Grid", "Output Grid",       "Row/Col Numbering",
                            "Grid Rules",   "Rule Spacing",    "Knit Rows",   "Repeat",            "Cancel"};
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        run(mode, "key g\nwait 100\n" + shot(mode, "form.png") + "key c\nwait 50\n");
        const RgbImage form = image("form.png");
        const _rect screen{0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)};
        for (const char* label : labels) EXPECT_TRUE(support::shows_text(form, kWhite, screen, label)) << label;
        // "Colors" is the second line of "Output": under it, not on it.
        const _point output = support::find_text(form, kWhite, screen, "Output");
        const _point colors = support::find_text(form, kWhite, screen, "Colors");
        EXPECT_GE(colors.Y - output.Y, 8) << "the lines of the font do not overlap";
        EXPECT_LE(colors.Y - output.Y, 12);
    }
}

// On 16 colours at most 12 colours are kept: the toggles of colours 12 to 18
// have no swatch, which would show another colour's entry there.
TEST_F(ReadableScreens, OnSixteenColoursOnlyKeepableColoursHaveSwatches) {
    const Mode& vga = kModes[2];
    run(vga, "key g\nwait 100\n" + shot(vga, "form.png") + "key c\nwait 50\n");
    const RgbImage form = image("form.png");
    // The middle of colour k's swatch: 18 layout pixels left of its toggle,
    // the layout drawn twice its size 40 pixels down.
    const auto swatch = [&](int k) {
        const int column = k < 7 ? 0 : k < 13 ? 1 : 2, row = k - (column == 0 ? 0 : column == 1 ? 7 : 13);
        return form.at(2 * (28 + 37 * column - 18 + 4), 40 + 2 * (34 + 13 * row + 3));
    };
    EXPECT_EQ(swatch(0), support::blocks::rgb(support::blocks::A)) << "the most used colour";
    for (int k = 12; k < 19; ++k) EXPECT_EQ(swatch(k), (Rgb{0, 0, 0})) << k;
}

// The About panel's lines stand whole on every screen, none broken again
// where a small screen is narrower than it.
TEST_F(ReadableScreens, TheAboutPanelsLinesStandWhole) {
    const char* lines[] = {"Tessivar Stitch Editor", "Load a photo or picture (PNG, JPEG,", "Madeira threads, touch up stitches and",
                           "or OXS file, or save it as a PNG, IFF,", "Press any mouse button to continue"};
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        run(mode, "key a\nwait 50\n" + shot(mode, "about.png") + "click 0 0\nwait 50\n");
        const RgbImage about = image("about.png");
        const _rect screen{0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)};
        for (const char* line : lines) EXPECT_TRUE(support::shows_text(about, kWhite, screen, line)) << line;
    }
}

// The file requester shows today's long names whole: up to 20 characters
// in its list, up to 24 in its File field (here the name Export OXS
// proposes, the source's with .oxs).
TEST_F(ReadableScreens, TheFileRequesterShowsLongNamesWhole) {
    const std::string listed = "summer-roses-big.png";  // 20 characters
    dir_.write(listed, "");
    std::filesystem::copy_file(dir_.file("source.pcx"), dir_.file("summer-roses-chart.pcx"));
    const Rgb kFileGrey{0xA8, 0xA8, 0xA8};
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        // Each requester cancelled, and the note that nothing was chosen dismissed.
        const std::string cancel = "key c\nwait 50\nclick 0 0\nwait 50\n";
        run(mode, "key L\nwait 50\n" + shot(mode, "load.png") + cancel + "key l\n" + choose_file("summer-roses-chart.pcx") +
                      "key enter\nwait 100\nkey x\nwait 50\n" + shot(mode, "export.png") + cancel);
        const _rect screen{0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)};
        EXPECT_TRUE(support::shows_text(image("load.png"), kFileGrey, screen, listed));
        EXPECT_TRUE(support::shows_text(image("export.png"), kFileGrey, screen, "summer-roses-chart.oxs"));
    }
}

// "Symbol Selection" stands clear of the table under it, and Esc leaves the
// screen as Cancel does.
TEST_F(ReadableScreens, TheSymbolSelectionsTitleStandsClearOfItsTable) {
    const std::string title = "Symbol Selection";
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        run(mode, "key c\nwait 50\n" + shot(mode, "symbols.png") + "key Esc\nwait 50\n");
        const RgbImage symbols = image("symbols.png");
        const _point at = support::find_text(symbols, kWhite, {0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)}, title);
        ASSERT_GE(at.X, 0);
        int ink_under = 0;
        for (int x = at.X; x < at.X + int(title.size()) * 8; ++x) ink_under += symbols.at(x, at.Y + 8) == kWhite;
        EXPECT_EQ(ink_under, 0) << "the row under the title";
    }
}

// Cancelling Change Printer's table requester changes nothing and says no
// error: the screen comes back with its menu bar and no panel.
TEST_F(ReadableScreens, CancellingTheTableRequesterSaysNoError) {
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        run(mode, "key P\nwait 50\nkey c\nwait 100\n" + shot(mode, "cancelled.png"));
        const RgbImage cancelled = image("cancelled.png");
        const _rect screen{0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)};
        EXPECT_TRUE(support::shows_text(cancelled, kWhite, {0, 0, 100, 11}, "Project"));
        EXPECT_FALSE(support::shows_text(cancelled, kWhite, screen, "Print error"));
    }
}

// An error panel's prompt reads on its red and keeps a margin inside the
// panel on every side it has.
TEST_F(ReadableScreens, AnErrorsPromptReadsOnItsPanel) {
    const std::string prompt = "Press any mouse button to continue";
    dir_.write("broken.png", "no picture at all");
    for (const Mode& mode : kModes) {
        SCOPED_TRACE(mode.switches);
        run(mode, "key L\n" + choose_file("broken.png") + shot(mode, "error.png") + "click 0 0\nwait 50\n");
        const RgbImage error = image("error.png");
        const _rect screen{0, 0, int16_t(mode.width - 1), int16_t(mode.height - 1)};
        const _point at = support::find_text(error, kWhite, screen, prompt);
        ASSERT_GE(at.X, 0) << "the prompt in white";
        const int right = at.X + int(prompt.size()) * 8 - 1;
        const Rgb ground = error.at(at.X - 1, at.Y);
        EXPECT_GE(contrast(kWhite, ground), 4.5);
        for (int x : {at.X - 6, right + 6}) EXPECT_EQ(error.at(x, at.Y + 4), ground) << x << ": inside the panel";
        // The message's own line, longer than the prompt here, has its margin
        // too where the screen is wide enough for it.
        const std::string tail = "is not a PNG file";
        const _point message = support::find_text(error, kWhite, screen, tail);
        ASSERT_GE(message.X, 0);
        if (mode.width >= 640) {
            EXPECT_EQ(error.at(message.X + int(tail.size()) * 8 + 6, message.Y + 4), ground);
        }
    }
}

// Where text shows in the top 16 rows of a shot in any one colour: its
// first cell's top-left ((-1, -1) when nowhere) and its ink.
std::pair<_point, Rgb> text_near_top(const RgbImage& shot, const std::string& text) {
    std::vector<Rgb> inks;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (std::find(inks.begin(), inks.end(), shot.at(x, y)) == inks.end()) inks.push_back(shot.at(x, y));
    for (const Rgb& ink : inks) {
        const _point at = support::find_text(shot, ink, {0, 0, int16_t(shot.width - 1), 16}, text);
        if (at.X >= 0) return {at, ink};
    }
    return {{-1, -1}, {}};
}

// On 16 colours a picture of few hues, red to blue, dropped for import: the
// "Import Color Reduction" dialog's heading, and after CANCEL the menu bar,
// read on their grounds at a WCAG contrast of at least 4.5:1.
TEST_F(ReadableScreens, TheImportDialogAndMenuBarReadOverAPictureOfFewHues) {
    const Mode& vga = kModes[2];
    const std::string picture = dir_.file("red-blue.png");
    ASSERT_EQ(std::system(("convert -size 300x200 gradient:red-blue " + picture).c_str()), 0);
    support::RunOptions options;
    options.env = {{"METAPARM", vga.switches}};
    options.workingDir = dir_.path().string();
    options.script = "wait 100\ndrop " + picture + "\nwait 500\n" + shot(vga, "dialog.png") + "key c\nwait 100\n" +
                     shot(vga, "cancelled.png") + quit_discarding(vga.width, vga.height);
    const support::RunResult result = support::RunProgram(options);
    ASSERT_EQ(result.status, 0) << result.err;
    const struct {
        const char* shot;
        std::string text;
    } cases[] = {{"dialog.png", "Import Color Reduction"}, {"cancelled.png", "Project"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RgbImage shown = image(c.shot);
        const auto [at, ink] = text_near_top(shown, c.text);
        ASSERT_GE(at.X, 0) << "read off the screen";
        // The ground: the first pixel of the text's cells not in its ink.
        Rgb ground = ink;
        for (int x = at.X; x < at.X + int(c.text.size()) * 8 && ground == ink; ++x)
            for (int y = at.Y; y < at.Y + 8 && ground == ink; ++y) ground = shown.at(x, y);
        EXPECT_GE(contrast(ink, ground), 4.5);
    }
}

}  // namespace
