// The confirmation page and the selection lists, driven on a pseudo-terminal
// as a user at a terminal would drive them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "startup/terminal_screen.h"
#include "support/png_reader.h"

namespace {
// Runs the real program on an emulated terminal, types keys and checks the cells it draws, its
// exit status and the size of the picture it takes. The fixture's event script shoots the screen
// and quits once graphics run, so an accepted choice ends by itself with status 0 and the
// picture's size tells which mode started; Esc ends with status 9. The emulated screen changes
// only while a wait is reading, so a wait has to come between typing a key and checking its
// effect.
constexpr int kBlue = 4, kWhite = 7, kBlack = 0;  // terminal colour numbers

class DevicePages : public testing::Test {
protected:
    // The process id in both names keeps test processes running side by side from overwriting each
    // other's files.
    void SetUp() override {
        script = testing::TempDir() + "device_pages_" + std::to_string(getpid()) + ".events";
        shot = testing::TempDir() + "device_pages_" + std::to_string(getpid()) + ".png";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before Start launches the program that reads it.
        std::ofstream(script) << "shot " << shot << "\nkey q\n";
    }
    // A missing picture does no harm: remove then just returns an error, which is ignored.
    void TearDown() override {
        std::remove(script.c_str());
        std::remove(shot.c_str());
    }

    // METAPARM is unset because a switch string in the tester's own environment, such as "-e:7;",
    // could change the device or skip the page under test.
    PtyProgram Start() {
        return PtyProgram({TESSIVAR_EXE},
                          {{"METAPARM", nullptr}, {"METADISPLAY", "headless"}, {"METAEVENTS", script.c_str()}});
    }

    // Call it after WaitExit has returned 0; before that the script may not have written the
    // picture yet.
    std::pair<int, int> ShotSize() const {
        const support::RgbImage image = support::read_png(shot);
        return {image.width, image.height};
    }

    std::string script, shot;
};

TEST_F(DevicePages, ConfirmationPageShowsTheChoiceAndEscEnds) {
    PtyProgram program = Start();
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitForText("Choice ?   [ ]")) << program.Output();
    // A reference to the live screen, so later checks see what later waits have read.
    const TerminalScreen& screen = program.Screen();
    EXPECT_NE(screen.Row(0).find("tessivar"), std::string::npos);
    EXPECT_EQ(screen.Text(28, 2, 23), "Confirm Graphic Devices");
    EXPECT_EQ(screen.Text(1, 1, 3), "╔══");
    EXPECT_EQ(screen.Text(77, 23, 2), "═╝");
    EXPECT_EQ(screen.Text(1, 3, 2), "╠═");
    EXPECT_EQ(screen.Text(78, 3, 1), "╣");
    EXPECT_EQ(screen.Text(4, 5, 23), "Display Device / Mode: ");
    // The table's description keeps its two leading blanks, so the name itself starts at column
    // 29.
    EXPECT_EQ(screen.Text(27, 5, 28), "  IBM, VGA, 640x480 16 color");
    EXPECT_EQ(screen.Text(4, 7, 42), "Input Device or Mouse: MS DOS mouse driver");
    EXPECT_EQ(screen.Text(4, 10, 39), "[D]     -> choose an alternate Display.");
    EXPECT_EQ(screen.Text(4, 12, 53), "[I]     -> choose an alternate Input device or mouse.");
    EXPECT_EQ(screen.Text(4, 14, 25), "[Esc]   -> Escape to DOS.");
    EXPECT_EQ(screen.Text(4, 16, 26), "[other] -> accept defaults");
    EXPECT_NE(screen.Row(24).find("-[ Tessivar graphics kit"), std::string::npos);
    // Normal text light grey on blue, the choice and keys bright white on blue.
    EXPECT_EQ(screen.Cell(10, 5).bg, kBlue);
    EXPECT_EQ(screen.Cell(10, 5).fg, kWhite);
    EXPECT_FALSE(screen.Cell(10, 5).bold);
    // Column 31 falls on the "M" of "IBM", inside the chosen device's name; column 10 above falls
    // inside the label.
    EXPECT_EQ(screen.Cell(31, 5).bg, kBlue);
    EXPECT_TRUE(screen.Cell(31, 5).bold);
    EXPECT_TRUE(screen.Cell(5, 14).bold);

    program.Type("\x1b");
    EXPECT_EQ(program.WaitExit(10), 9);
    // Searches the raw output, which keeps text that has since left the screen.
    EXPECT_NE(program.Output().find("MetaWINDOW terminated."), std::string::npos);
}

TEST_F(DevicePages, ListsChangeTheDevicesThatStart) {
    PtyProgram program = Start();
    ASSERT_TRUE(program.WaitForText("Choice ?   [ ]")) << program.Output();
    const TerminalScreen& screen = program.Screen();

    program.Type("d");
    ASSERT_TRUE(program.WaitForText("Select Display Device/Mode"));
    // The key line is on the bottom row, so waiting for it as well as the title lets the rows
    // between arrive.
    ASSERT_TRUE(program.WaitForText("Abort"));
    EXPECT_EQ(screen.Text(5, 2, 25), "Cmd Line     Graphics Dev");
    EXPECT_EQ(screen.Text(9, 24, 58), "Cursor keys [↑↓←→] -> move, [◄┘] -> select, [Esc] -> Abort");
    // VGA, the 14th row, opens in the middle of the 19 rows shown.
    EXPECT_EQ(screen.Text(5, 13, 30), " -e:7        IBM, VGA         ");
    // "-h" is the 5th table row and stands on screen row 4, so the 14th lands nine lower, on row
    // 13.
    EXPECT_EQ(screen.Text(5, 4, 4), " -h ");
    EXPECT_EQ(screen.Cell(20, 13).bg, kWhite);
    EXPECT_EQ(screen.Cell(20, 13).fg, kBlack);
    EXPECT_EQ(screen.Cell(20, 12).bg, kBlue);

    program.Type("\x1b[A");  // Up: the EGA mode in two colours
    // Moving the bar changes colours but no text, so the wait watches a cell's background.
    ASSERT_TRUE(program.ReadUntil([&] { return screen.Cell(20, 12).bg == kWhite; }, 10));
    EXPECT_EQ(screen.Cell(20, 13).bg, kBlue);
    program.Type("\r");
    ASSERT_TRUE(program.WaitForText("  IBM, EGA, 640x350 2 color"));

    program.Type("i");
    ASSERT_TRUE(program.WaitForText("Select Input Device"));
    EXPECT_EQ(screen.Text(10, 2, 26), "Cmd Line   Pointing Device");
    EXPECT_EQ(screen.Text(10, 4, 30), " -m:d    MS DOS mouse driver  ");
    EXPECT_EQ(screen.Cell(12, 4).bg, kWhite);
    program.Type("\x1bOF");  // End
    // The six input rows fill screen rows 4 to 9, so the last one is on row 9.
    ASSERT_TRUE(program.ReadUntil([&] { return screen.Cell(12, 9).bg == kWhite; }, 10));
    EXPECT_EQ(screen.Text(10, 9, 34), " -m:f    Fujitsu DOS mouse driver ");
    program.Type("\r");
    ASSERT_TRUE(program.WaitForText("Fujitsu DOS mouse driver"));
    // The display picked earlier must survive the visit to the input list.
    EXPECT_TRUE(screen.Shows("  IBM, EGA, 640x350 2 color"));

    program.Type("x");  // accepts: graphics start in the chosen mode
    EXPECT_EQ(program.WaitExit(20), 0) << program.Output();
    // The size of the two-colour EGA mode picked above; the default VGA would give 640 x 480.
    EXPECT_EQ(ShotSize(), std::make_pair(640, 350));
}

TEST_F(DevicePages, ListKeysMoveByPagesAndEscEnds) {
    PtyProgram program = Start();
    ASSERT_TRUE(program.WaitForText("Choice ?   [ ]")) << program.Output();
    const TerminalScreen& screen = program.Screen();
    program.Type("D");
    ASSERT_TRUE(program.WaitForText("Select Display Device/Mode"));
    program.Type("\x1b[H");  // Home: the first row, at the top
    ASSERT_TRUE(program.ReadUntil([&] { return screen.Cell(20, 4).bg == kWhite; }, 10));
    EXPECT_EQ(screen.Text(5, 4, 5), " -w:1");
    program.Type("\x1b[6~");  // PgDn: 19 rows on, the list follows
    // From the 1st row, 19 on is the 20th, "-m", which the list scrolls just far enough to show on
    // its bottom row, 22.
    ASSERT_TRUE(program.ReadUntil([&] { return screen.Cell(20, 22).bg == kWhite; }, 10));
    EXPECT_EQ(screen.Text(5, 22, 5), " -m  ");
    program.Type("\x1b[6~");  // clamped to the last row
    ASSERT_TRUE(program.WaitForText("Super VGA"));
    // The bar is on screen row 22 before and after this key, so only the switch text there can
    // show the move. Another 19 rows would pass the 29th and last, "-v:4".
    ASSERT_TRUE(program.ReadUntil([&] { return screen.Text(5, 22, 5) == " -v:4"; }, 10));
    EXPECT_EQ(screen.Cell(20, 22).bg, kWhite);
    program.Type("\r");  // the confirmation page names the chosen mode
    ASSERT_TRUE(program.WaitForText("Super VGA, 1280x1024 256 color"));
    program.Type("\x1b");
    EXPECT_EQ(program.WaitExit(10), 9);
    EXPECT_NE(program.Output().find("MetaWINDOW terminated."), std::string::npos);
}

TEST_F(DevicePages, ConfirmationPageAcceptsAfterTenSeconds) {
    PtyProgram program = Start();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.WaitForText("Choice ?   [ ]")) << program.Output();
    // The limit of 30 seconds is above the 20 checked below, so a page that accepts late fails on
    // its time, with its status still known.
    EXPECT_EQ(program.WaitExit(30), 0) << program.Output();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The clock starts before the page is up, so the measured time includes start-up; the lower
    // bound shows that the page really waited.
    EXPECT_GT(seconds, 9.0);
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(ShotSize(), std::make_pair(640, 480));
}
}  // namespace
