/*
 * Calls start_up inside the test process, on the headless display, and checks the state it leaves
 * behind. start_in() enters a scratch directory, spoils the settings that start-up must fill in,
 * and times the call; expect_working_state() then looks at fonts, settings, window handlers,
 * palettes and screen. Whether title.bbm lies in that directory, and can be read, decides which
 * course start-up takes. All of this is global state, so TearDown has to undo it before the next
 * test.
 */
#include "core/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "chart/vekfont.h"
#include "editing/magnifier.h"
#include "editing/touchup.h"
#include "support/failing_allocator.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"
#include "toolkit/menu.h"

namespace {

class StartUp : public support::ScreenSession {
protected:
    void TearDown() override {
        // The test's own TempDir is destroyed before TearDown runs, so the process must leave that
        // directory first.
        std::filesystem::current_path(home_);
        free_localbits(&numbers_font.bitmap);
        free_localbits(&symbols_font.bitmap);
        menu_cleanup();
        // The base class comes last, after the fonts and menus made on its screen are released.
        ScreenSession::TearDown();
    }
    // Runs start-up in dir, as the program does, with output settings and
    // palette spoilt beforehand; returns the milliseconds it took.
    uint32_t start_in(const support::TempDir& dir) {
        std::filesystem::current_path(dir.path());
        // These values differ from the 8, 8 and 1 expected later, so a start-up that left them
        // alone would be noticed.
        output.stitch_size_x = output.stitch_size_y = 3;
        output.grid_lines = 0;
        for (_palData& entry : output_palette) entry = {0x1234, 0x1234, 0x1234};
        char name[] = "tessivar";
        char* argv[] = {name, nullptr};
        const uint32_t before = KitMillis();
        start_up(1, argv);
        return KitMillis() - before;
    }

    // Taken when the fixture is constructed, before start_in() changes the directory.
    const std::filesystem::path home_ = std::filesystem::current_path();
};

void expect_working_state() {
    EXPECT_NE(numbers_font.bitmap, nullptr);
    EXPECT_NE(symbols_font.bitmap, nullptr);
    EXPECT_EQ(output.stitch_size_x, 8);
    EXPECT_EQ(output.stitch_size_y, 8);
    EXPECT_EQ(output.grid_lines, 1);
    EXPECT_EQ(windowarray[kOutputWindow].touchup_redraw, output_touchup_redraw);
    EXPECT_EQ(windowarray[kMagnifyWindow].refresh, refresh_magnify);
    for (int i = 0; i < kOutputPaletteSize; ++i) {
        // The first 16 entries get the default colours and the rest become black.
        const _palData expected = i < 16 ? default_palette[i] : _palData{0, 0, 0};
        EXPECT_EQ(output_palette[i].palRed, expected.palRed) << i;
        EXPECT_EQ(output_palette[i].palGreen, expected.palGreen) << i;
        EXPECT_EQ(output_palette[i].palBlue, expected.palBlue) << i;
    }
    EXPECT_EQ(support::screen_pixel(320, 0), 15) << "the menu bar";
    EXPECT_EQ(support::screen_pixel(320, 240), 0) << "an empty screen";
    _palData display[16];
    // Read back from the display itself, since a title picture brings its own colours and these
    // must be gone again.
    read_palette(display, 0, 15);
    EXPECT_EQ(display[7].palRed, default_palette[7].palRed) << "the standard colours";
}

TEST_F(StartUp, WithoutTheTitlePictureStartsAtOnce) {
    support::TempDir dir;
    EXPECT_LT(start_in(dir), 100u);
    expect_working_state();
}

TEST_F(StartUp, TheTitlePictureStaysThreeSecondsWithItsOwnColours) {
    support::TempDir dir;
    std::filesystem::copy_file(std::string(TESSIVAR_SOURCE_DIR) + "/pictures/title.bbm",
                               dir.file("title.bbm"));
    const uint32_t took = start_in(dir);
    EXPECT_GE(took, 3000u);
    EXPECT_LT(took, 3100u);
    // utility_palette still holds the title's colours after start-up, although the display is back
    // to the standard ones.
    EXPECT_EQ(utility_palette[3].palRed, 0xB000) << "the title's cranberry";
    EXPECT_EQ(utility_palette[1].palGreen, 0xEC00) << "the title's cream";
    expect_working_state();
}

TEST_F(StartUp, AnUnreadableTitlePictureIsSkippedSilently) {
    support::TempDir dir;
    // It begins like a picture file but holds none; the time limit below shows that the
    // three-second wait is skipped too.
    dir.write("title.bbm", "FORM....not a picture");
    EXPECT_LT(start_in(dir), 100u);
    expect_working_state();
}

using StartUpDeathTest = StartUp;

// The statement runs in a child process, so the exit and the failing allocator do not touch the
// other tests. The click is queued first because start_in() does not return.
TEST_F(StartUpDeathTest, NoMemoryForTheGlyphFontsEndsWithStatus2) {
    support::TempDir dir;
    EXPECT_EXIT(
        {
            // The first toolkit allocation is the number font's port: its
            // shortage is reported on a panel that waits for a click.
            support::script("wait 10\nclick 5 5\n");
            FailingAllocator allocator(0);
            start_in(dir);
        },
        ::testing::ExitedWithCode(2), "");
}

}  // namespace
