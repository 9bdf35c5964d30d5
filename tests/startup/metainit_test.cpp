// Starting the graphics kit: the start-up errors, the device listing and the
// working state meta_init leaves; shutting down with meta_stop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/kit.h"
#include "startup/device_listing.h"
#include "startup/metainit.h"
#include "support/run_program.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"

namespace {
// Checks the start-up layer at two levels: functions such as meta_init and meta_stop are called in
// the test process, and the whole program is run as a child for its exit status and output. The
// in-process tests share the kit's globals, such as GrafixCard, restore_screen and fontbuf, so
// several of them plant a value first to see whether a call changes it. A meta_stop undoes the
// meta_init before it, and its result depends on the last error set in between.
TEST(GrafixErrorText, NamesTheReasonForEachKindOfDisplayRow) {
    // The message prints the card number in decimal: 0x83 appears as 131, 0x23 as 35 and 0x232 as
    // 562. Code -7 gets the heading alone, without a reason.
    const struct {
        int16_t card;
        int16_t code;
        std::string text;
    } cases[] = {
        {0x83, -2,
         "\nMetaWINDOW SYSTEM ERROR: The InitGrafix(131) call is invalid.\n\nREASON: "
         "The \"IBM, EGA (planar mode)\" system is supported in\n"
         "        MetaWINDOW/PLUS and MetaWINDOW/Premium only.\n"},
        {0x23, -2,  // a code the table does not know ends on its end row
         "\nMetaWINDOW SYSTEM ERROR: The InitGrafix(35) call is invalid.\n\nREASON: "
         "The \"* WARNING: No graphics adaptors located. ***\" system is supported in\n"
         "        MetaWINDOW/Premium only.\n"},
        {0x232, -2,
         std::string("\nMetaWINDOW SYSTEM ERROR: The InitGrafix(562) call is invalid.\n\nREASON: "
                     "Device \"IBM, VGA\" is not\n        supported in ") +
             MetaVersion() + ".\n"},
        {0, -2,
         "\nMetaWINDOW SYSTEM ERROR: The InitGrafix(0) call is invalid.\n\nREASON: "
         "MetaWINDOW was unable to find a default adaptor,\n        and you did not select one."},
        {0x232, -7, "\nMetaWINDOW SYSTEM ERROR: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // grafix_error_text is passed only the code; the card comes from this global.
        GrafixCard = c.card;
        EXPECT_EQ(grafix_error_text(c.code), c.text);
    }
    // Later tests in the same process must not find the last case's card here.
    GrafixCard = 0;
}

TEST(StartUpErrors, EndTheProgramWithStatusOne) {
    support::RunOptions options;
    options.args = {"-f:4"};
    const support::RunResult planar = support::RunProgram(options);
    EXPECT_EQ(planar.status, 1);
    EXPECT_EQ(planar.out,
              "\nMetaWINDOW SYSTEM ERROR: The InitGrafix(131) call is invalid.\n\nREASON: "
              "The \"IBM, EGA (planar mode)\" system is supported in\n"
              "        MetaWINDOW/PLUS and MetaWINDOW/Premium only.\n");

    // The options object is used again, so the first run's argument is cleared to leave the
    // display name as the only cause of failure.
    options.args = {};
    options.env = {{"METADISPLAY", "nonesuch"}};
    const support::RunResult noDisplay = support::RunProgram(options);
    EXPECT_EQ(noDisplay.status, 1);
    // With start position 0, rfind can match only at the front, which makes this a starts-with
    // test.
    EXPECT_EQ(noDisplay.out.rfind("\nMetaWINDOW SYSTEM ERROR: \n\n", 0), 0u) << noDisplay.out;
    EXPECT_NE(noDisplay.out.find("METADISPLAY=headless"), std::string::npos) << noDisplay.out;
}

TEST(DeviceListing, QuestionMarkPrintsItAndEnds) {
    support::RunOptions options;
    options.args = {"/?"};
    const support::RunResult listing = support::RunProgram(options);
    EXPECT_EQ(listing.status, 0);
    EXPECT_EQ(listing.out, device_listing(MetaVersion()));
}

TEST(MetaInit, LeavesTheKitInItsWorkingStateAndMetaStopUndoesIt) {
    setenv("METAPARM", "-e:7;", 1);
    // Cleared first, so that the 1 expected below can only come from meta_init.
    restore_screen = 0;
    ASSERT_EQ(meta_init(0, nullptr), 0);
    EXPECT_EQ(metastatus, kMetaGraphics | kMetaMouse | kMetaEvents);
    EXPECT_EQ(GrafixCard, 0x232);
    EXPECT_EQ(CommPort, 0x20);  // detected: the mouse driver
    EXPECT_EQ(screenR.Xmax, 639);
    EXPECT_EQ(screenR.Ymax, 479);
    EXPECT_EQ(maxcolor, 15);
    EXPECT_EQ(palette_type, -1);
    EXPECT_EQ(restore_screen, 1);
    _metaPort* current;
    GetPort(&current);
    EXPECT_EQ(current, theport);
    EXPECT_EQ(thebitmap, theport->portBMap);
    EXPECT_EQ(theport->pnColor, 15);
    EXPECT_EQ(theport->bkColor, 0);
    EXPECT_EQ(cX, 8);
    EXPECT_EQ(cY, 8);
    EXPECT_EQ(lightColor, 15);
    EXPECT_EQ(darkColor, 0);
    EXPECT_EQ(greyishColor, 7);
    _palData shown[16];
    read_palette(shown, 0, 15);
    EXPECT_EQ(shown[9].palBlue, 0xFFFF);

    // A second start keeps the devices and the graphics but repeats the rest.
    GrafixCard = 0x42;
    restore_screen = 0;
    ASSERT_EQ(meta_init(0, nullptr), 0);
    EXPECT_EQ(GrafixCard, 0x42);
    EXPECT_EQ(restore_screen, 1);
    EXPECT_EQ(screenR.Xmax, 639);

    SetError(0x600B);
    EXPECT_EQ(meta_stop(), 0);
    EXPECT_EQ(metastatus, 0u);
    EXPECT_EQ(fontbuf, nullptr);
    EXPECT_EQ(meta_stop(), 0);  // nothing left to stop
}

TEST(MetaStop, ReturnsTheClassOfTheLastError) {
    // The nonzero results equal the error shifted right by seven bits: 0x0180 gives 3 and 0x600A
    // gives 0xC0. 0x007F shifts to 0, while 0x600B is an exception, expected to give 0 although
    // its shift is 0xC0 too.
    const struct {
        int16_t error;
        uint8_t status;
    } cases[] = {{0, 0}, {0x600B, 0}, {0x0180, 3}, {0x600A, 0xC0}, {0x007F, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Each round needs a fresh start because meta_stop ended the previous one; the error is
        // set after it, so that it is the last one when meta_stop looks.
        ASSERT_EQ(meta_init(0, nullptr), 0);
        SetError(c.error);
        EXPECT_EQ(meta_stop(), c.status);
    }
    // The last round has already stopped the kit, so this call finds only the buffer.
    fontbuf = std::malloc(16);  // released even when nothing was started
    EXPECT_EQ(meta_stop(), 0);
    EXPECT_EQ(fontbuf, nullptr);
}
}  // namespace
