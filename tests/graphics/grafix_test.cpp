// Starting and querying the kit: display modes, refusals, detection, the
// screen bitmap's reported format, the command line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/display_modes.h"
#include "platform/graphics/kit.h"
#include "platform/graphics/screen.h"
#include "support/temp_dir.h"

namespace {

// A display mode's positive code and the screen format it must give. bytesPerRow is for one plane:
// 640 pixels of 1 bit make 80 bytes whether there is one plane or four, and 320 pixels of 2 bits
// also make 80.
struct ModeCase {
    int16_t code;
    int16_t width, height, colors;
    int16_t bits, planes, bytesPerRow;
};

// Each row starts and stops the kit on its own. The variable must be set before InitGrafix, which
// chooses the display by it.
class DisplayModeStart : public ::testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override { setenv("METADISPLAY", "headless", 1); }
    void TearDown() override { StopGrafix(); }
};

TEST_P(DisplayModeStart, ScreenReportsTheModesFormat) {
    const ModeCase& c = GetParam();
    // The kit takes a mode as its negated code. The check is fatal because all the rest needs a
    // running screen.
    ASSERT_EQ(InitGrafix(static_cast<int16_t>(-c.code)), 0) << GrafixOpenError();
    EXPECT_TRUE(GrafixRunning());
    EXPECT_EQ(QueryError(), 0);
    const _bitmap* screen = ScreenBitmap();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->pixWidth, c.width);
    EXPECT_EQ(screen->pixHeight, c.height);
    EXPECT_EQ(screen->pixBits, c.bits);
    EXPECT_EQ(screen->pixPlanes, c.planes);
    EXPECT_EQ(screen->pixBytes, c.bytesPerRow);
    EXPECT_EQ(screen->devClass, 8) << "every display names the 8-row system font";
    // QueryColors gives the highest colour number, not how many there are: 1 bit in 4 planes gives
    // 15, 8 bits in one plane 255, a single bit 1.
    EXPECT_EQ(QueryColors(), (1 << (c.bits * c.planes)) - 1);
    ASSERT_NE(screen->rowTable[0], nullptr);
    // The column is a pixel number, not an offset into packed bits: for a 640-pixel mode it
    // reaches 639 although pixBytes says 80. The storage is thus one element per pixel whatever
    // the reported format.
    EXPECT_EQ(screen->rowTable[0][c.height - 1][c.width - 1], 0);  // storage spans the screen
    EXPECT_EQ(CurrentPort()->portBMap, screen);
    _rect r;
    ScreenRect(&r);
    // Rectangles include their far corner, so a 640-pixel screen ends at 639.
    EXPECT_EQ(r.Xmax, c.width - 1);
    EXPECT_EQ(r.Ymax, c.height - 1);
    EXPECT_EQ(CurrentDisplayMode()->code, c.code);
}

// One case per display row; 16 colours are 4 planes of 1 bit, 256 one plane of
// 8 bits, 4 one plane of 2 bits, 2 and monochrome one plane of 1 bit.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, DisplayModeStart,
    ::testing::Values(
        ModeCase{0x42, 640, 400, 0, 1, 1, 80}, ModeCase{0x82, 640, 400, 16, 1, 4, 80},
        ModeCase{0x80, 640, 400, 0, 1, 1, 80}, ModeCase{0x211, 640, 480, 16, 1, 4, 80},
        ModeCase{0x8, 720, 348, 0, 1, 1, 90},   ModeCase{0x6, 640, 200, 2, 1, 1, 80},
        ModeCase{0x4, 320, 200, 4, 2, 1, 80},   ModeCase{0x200, 640, 350, 0, 1, 1, 80},
        ModeCase{0x220, 320, 200, 16, 1, 4, 40}, ModeCase{0x210, 640, 200, 16, 1, 4, 80},
        ModeCase{0x230, 640, 350, 16, 1, 4, 80}, ModeCase{0x233, 640, 480, 2, 1, 1, 80},
        ModeCase{0x231, 640, 350, 2, 1, 1, 80}, ModeCase{0x232, 640, 480, 16, 1, 4, 80},
        ModeCase{0x234, 320, 200, 256, 8, 1, 320}, ModeCase{0x239, 320, 200, 16, 1, 4, 40},
        ModeCase{0x800, 720, 350, 2, 1, 1, 90}, ModeCase{0x801, 360, 350, 4, 2, 1, 90},
        ModeCase{0x2, 736, 1008, 0, 1, 1, 92}, ModeCase{0x4000, 640, 400, 0, 1, 1, 80},
        ModeCase{0x204, 640, 480, 16, 1, 4, 80}, ModeCase{0x208, 640, 480, 16, 1, 4, 80},
        ModeCase{0x209, 752, 410, 16, 1, 4, 94}));

// A refused mode gives -2, which QueryError repeats, and leaves no running kit and no screen, so
// there is nothing to stop between the attempts.
TEST(InitGrafix, RefusesExtendedAndUnknownModes) {
    setenv("METADISPLAY", "headless", 1);
    for (const int16_t code : {0x83, 0x999, 0, 0x235}) {
        EXPECT_EQ(InitGrafix(static_cast<int16_t>(-code)), -2) << code;
        EXPECT_EQ(QueryError(), -2);
        EXPECT_FALSE(GrafixRunning());
        EXPECT_EQ(ScreenBitmap(), nullptr);
    }
    // 0x83 is refused although the table has it: its needsExtended mark sets it apart from a code
    // that cannot be found.
    ASSERT_NE(FindDisplayMode(0x83), nullptr);
    EXPECT_TRUE(FindDisplayMode(0x83)->needsExtended);
}

// A display that cannot be opened gives -1, distinct from the -2 of a refused mode. The message
// has to tell the user about the headless setting as a way out.
TEST(InitGrafix, WithoutADisplayGivesMinusOneAndNamesTheHeadlessDisplay) {
    setenv("METADISPLAY", "nowhere", 1);
    EXPECT_EQ(InitGrafix(-0x232), -1);
    EXPECT_NE(std::string(GrafixOpenError()).find("METADISPLAY=headless"), std::string::npos);

    setenv("METADISPLAY", "sdl", 1);
    // A driver name that SDL does not know makes the start fail even on a machine with a working
    // display.
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    EXPECT_EQ(InitGrafix(-0x232), -1);
    const std::string reason = GrafixOpenError();
    EXPECT_NE(reason.find("METADISPLAY=headless"), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line";
    EXPECT_FALSE(GrafixRunning());
    // The environment belongs to the whole process, so later tests would inherit the bad driver
    // and display.
    unsetenv("SDL_VIDEODRIVER");
    setenv("METADISPLAY", "headless", 1);
}

// A script that cannot be used stops the start with -1, like a missing display, and the message
// names the file or the offending line. The failed starts need no StopGrafix: the good script that
// follows starts at once and leaves the error text empty.
TEST(InitGrafix, RefusesAMissingOrMalformedEventScript) {
    support::TempDir dir;
    setenv("METADISPLAY", "headless", 1);
    setenv("METAEVENTS", dir.file("missing.txt").c_str(), 1);
    EXPECT_EQ(InitGrafix(-0x232), -1);
    EXPECT_NE(std::string(GrafixOpenError()).find("missing.txt"), std::string::npos);

    setenv("METAEVENTS", dir.write("bad.txt", "move 1 2\nfly away\n").c_str(), 1);
    EXPECT_EQ(InitGrafix(-0x232), -1);
    EXPECT_NE(std::string(GrafixOpenError()).find("line 2: unknown command \"fly\""),
              std::string::npos)
        << GrafixOpenError();
    EXPECT_FALSE(GrafixRunning());

    setenv("METAEVENTS", dir.write("good.txt", "move 1 2\n").c_str(), 1);
    EXPECT_EQ(InitGrafix(-0x232), 0);
    EXPECT_STREQ(GrafixOpenError(), "");
    StopGrafix();
    // Later starts in this process would otherwise read the script again.
    unsetenv("METAEVENTS");
}

TEST(InitGrafix, LoadsTheStandardColoursAndAnEmptyScreen) {
    setenv("METADISPLAY", "headless", 1);
    ASSERT_EQ(InitGrafix(-0x232), 0);
    // Components have 16 bits, with the VGA levels in the high byte: 0xA800 for normal, 0x5400 for
    // the lift of the bright colours, 0xFFFF for full. Entry 6 breaks the pattern with green at
    // 0x5400, which turns dark yellow into brown.
    const _palData* palette = kit::DisplayPalette();
    EXPECT_EQ(palette[0].palRed, 0);
    EXPECT_EQ(palette[1].palBlue, 0xA800);
    EXPECT_EQ(palette[6].palGreen, 0x5400);
    EXPECT_EQ(palette[7].palRed, 0xA800);
    EXPECT_EQ(palette[8].palGreen, 0x5400);
    EXPECT_EQ(palette[12].palRed, 0xFFFF);
    EXPECT_EQ(palette[12].palBlue, 0x5400);
    EXPECT_EQ(palette[15].palGreen, 0xFFFF);
    StopGrafix();
    EXPECT_FALSE(GrafixRunning());
    EXPECT_EQ(ScreenBitmap(), nullptr);
}

// Applies the display selection rules that come before VGA to a detection
// result: the kit's result must reach the VGA 640 x 480 16-colour row.
TEST(QueryGrafix, DetectsAnalogVga640x480In16Colours) {
    const int32_t q = QueryGrafix();
    EXPECT_NE(q & 0x8000, 0) << "analog palette";
    // These codes are compared with the whole result, while the tests below look at single bits.
    for (const int32_t direct : {0x23, 0x24, 0x27, 0x29, 0x273, 0x898, 0x899}) EXPECT_NE(q, direct);
    // Both bits of the mask would have to be set for a match. Since 0x200 itself is required
    // below, this and the next line come down to bits 0x8 and 0x4 being clear.
    EXPECT_NE(q & 0x208, 0x208);
    EXPECT_NE(q & 0x204, 0x204);
    EXPECT_NE(q & 0x200, 0);
    EXPECT_NE(q & 0x100, 0);
    EXPECT_EQ(q & 0x10, 0) << "0x10 would pick the 2-colour MCGA row";
    EXPECT_EQ(QueryComm(), 0x20);
    EXPECT_NE(std::string(MetaVersion()), "");
}

// The tail leaves out the program name and puts one space between arguments: 4 + 1 + 5 characters
// make the expected 10.
TEST(CommandLine, TailIsTheArgumentsJoinedAndCut) {
    std::string program = "/usr/bin/tessivar", first = "-e:7", second = "-m:d;";
    char* argv[] = {program.data(), first.data(), second.data(), nullptr};
    SetCmdLine(3, argv);
    char buf[128];
    EXPECT_EQ(GetCmdLine(buf), 10);
    EXPECT_STREQ(buf, "-e:7 -m:d;");
    EXPECT_STREQ(GetProgramName(), "/usr/bin/tessivar");

    // 300 characters do not fit, so 127 are kept, which with the terminating zero fill the
    // 128-byte buffer exactly.
    std::string longArgument(300, 'x');
    char* longArgv[] = {program.data(), longArgument.data(), nullptr};
    SetCmdLine(2, longArgv);
    EXPECT_EQ(GetCmdLine(buf), 127);
    EXPECT_EQ(std::string(buf), std::string(127, 'x'));

    // With the program name alone the tail is an empty string of length 0.
    char* bare[] = {program.data(), nullptr};
    SetCmdLine(1, bare);
    EXPECT_EQ(GetCmdLine(buf), 0);
    EXPECT_STREQ(buf, "");
}

}  // namespace
