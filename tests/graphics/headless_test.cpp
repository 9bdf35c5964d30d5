// The headless display: screen shots as the user sees them, recorded frames,
// how often frames go out, and the end of the event script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/graphics/headless_control.h"
#include "platform/graphics/kit.h"
#include "platform/graphics/screen.h"
#include "support/headless_session.h"
#include "support/png_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Drives the headless display by script lines, direct pixel writes and polls, then examines the
// PNG files it produces. Polling is what moves things on: KeyEvent takes script commands, lets
// frames out and advances the display's clock, so a change has to be followed by polls before its
// effect is checked. The Shot tests read single pictures, the Recording tests count numbered
// frames, and the ScriptEnd pair runs this program again as a child to watch it exit.
void Poll(int times) {
    _event ev;
    for (int i = 0; i < times; ++i) KeyEvent(0, &ev);
}

// The write goes straight into the bitmap row, so the display has to be told of it; a screen not
// marked dirty counts as unchanged and gives no new frame.
void SetScreenPixel(int x, int y, uint8_t color) {
    ScreenBitmap()->rowTable[0][y][x] = color;
    kit::MarkScreenDirty();
}

// The shot is queued behind lines already waiting, such as the "press" of a later test. Five polls
// leave room for those and the shot itself before the file is read.
support::RgbImage Shot(support::HeadlessSession& kit, const std::string& name) {
    const std::string path = kit.dir().file(name);
    kit.script("shot " + path + "\n");
    Poll(5);
    return support::read_png(path);
}

TEST(Shot, ShowsTheScreenWithItsPaletteAndThePointerOverIt) {
    support::HeadlessSession kit("move 100 100\n");
    SetScreenPixel(10, 10, 4);
    SetScreenPixel(639, 479, 14);
    SetScreenPixel(101, 102, 12);  // under the pointer
    support::RgbImage image = Shot(kit, "screen.png");
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 480);
    EXPECT_EQ(image.at(10, 10), (support::Rgb{0xA8, 0, 0}));
    EXPECT_EQ(image.at(639, 479), (support::Rgb{0xFF, 0xFF, 0x54}));
    EXPECT_EQ(image.at(5, 5), (support::Rgb{0, 0, 0}));
    // The arrow: its tip black at the hot spot, white inside.
    EXPECT_EQ(image.at(100, 101), (support::Rgb{0, 0, 0}));
    EXPECT_EQ(image.at(101, 102), (support::Rgb{0xFF, 0xFF, 0xFF}));
    // The pointer is not in the pixels the program reads.
    EXPECT_EQ(ScreenBitmap()->rowTable[0][102][101], 12);
    EXPECT_EQ(GetPixel(101, 102), 12);
    EXPECT_EQ(GetPixel(100, 101), 0);

    HideCursor();
    image = Shot(kit, "hidden.png");
    // With the pointer hidden, the 12 written beneath it shows as light red.
    EXPECT_EQ(image.at(101, 102), (support::Rgb{0xFF, 0x54, 0x54}));
    ShowCursor();

    // Palette parts are 16 bits wide and the picture takes the high byte: 0x1000 becomes 0x10. The
    // pixel itself stays 4. The local variable kit does not hide the namespace, because a name
    // before :: is looked up among namespaces and types only.
    kit::DisplayPalette()[4] = {0x1000, 0x2000, 0x3000};
    kit::MarkScreenDirty();
    image = Shot(kit, "palette.png");
    EXPECT_EQ(image.at(10, 10), (support::Rgb{0x10, 0x20, 0x30}));
}

TEST(Shot, IsAnIndexedPngThatNetpbmReads) {
    support::HeadlessSession kit;
    SetScreenPixel(1, 0, 9);
    Shot(kit, "netpbm.png");
    support::RunOptions pngtopnm;
    // The tools are called by absolute path, so the test fails on a machine that lacks them there.
    pngtopnm.program = "/usr/bin/pngtopnm";
    pngtopnm.args = {kit.dir().file("netpbm.png")};
    const support::RunResult result = support::RunProgram(pngtopnm);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string header = "P6\n640 480\n255\n";
    ASSERT_EQ(result.out.compare(0, header.size(), header), 0) << result.out.substr(0, 20);
    ASSERT_EQ(result.out.size(), header.size() + 640 * 480 * 3);
    // Three bytes a pixel follow the header, so skipping 3 passes pixel (0, 0) and lands on (1,
    // 0).
    EXPECT_EQ(result.out.substr(header.size() + 3, 3), "\x54\x54\xFF") << "pixel (1, 0): light blue";

    support::RunOptions identify;
    identify.program = "/usr/bin/identify";
    identify.args = {"-format", "%w %h %[type]", kit.dir().file("netpbm.png")};
    const support::RunResult described = support::RunProgram(identify);
    ASSERT_EQ(described.status, 0) << described.err;
    EXPECT_EQ(described.out.rfind("640 480 Palette", 0), 0u) << described.out;
}

TEST(Shot, DrawsTheShapeOfTheButtonStateAndDefinedShapes) {
    support::HeadlessSession kit("move 200 200\n");
    SetScreenPixel(200, 193, 15);
    SetScreenPixel(200, 201, 15);
    // The map has one entry for each of the eight button states; equal entries make the shape
    // independent of the buttons.
    const int16_t busy[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    CursorMap(busy);
    support::RgbImage image = Shot(kit, "busy.png");
    // The hourglass is centred on its hot spot: its top edge is drawn where
    // the arrow would leave the screen's white pixel alone.
    EXPECT_EQ(image.at(200, 193), (support::Rgb{0, 0, 0}));
    EXPECT_EQ(image.at(200, 194), (support::Rgb{0xFF, 0xFF, 0xFF}));

    uint16_t black[16] = {}, white[16] = {};
    // The highest bit is the leftmost pixel. 0xC000 covers x 0 and 1 in black, and 0x4000 puts
    // white over x 1, so (200, 200) comes out black and (201, 200) white.
    black[0] = 0xC000;
    white[0] = 0x4000;
    DefineCursor(3, 0, 0, black, white);
    // Entries 4 to 7 are the states with the left button down, so shape 3 appears only after the
    // "press" below.
    const int16_t whenLeftDown[8] = {0, 0, 0, 0, 3, 3, 3, 3};
    CursorMap(whenLeftDown);
    kit.script("press\n");
    image = Shot(kit, "defined.png");
    EXPECT_EQ(image.at(200, 200), (support::Rgb{0, 0, 0}));
    EXPECT_EQ(image.at(201, 200), (support::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(image.at(200, 201), (support::Rgb{0xFF, 0xFF, 0xFF})) << "nothing else drawn";
}

TEST(Shot, WithoutTrackingThePointerStaysWhereItWasPut) {
    support::HeadlessSession kit("move 50 50\n");
    // The first move must be taken while tracking is on, or the pointer would not be left at 50
    // 50.
    Poll(2);
    TrackCursor(0);
    kit.script("move 300 300\n");
    support::RgbImage image = Shot(kit, "untracked.png");
    // One right and two down from the hot spot is the white inside of the arrow, so this spot
    // tells where the pointer was drawn.
    EXPECT_EQ(image.at(51, 52), (support::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(image.at(301, 302), (support::Rgb{0, 0, 0}));
    _event ev;
    KeyEvent(0, &ev);
    EXPECT_EQ(ev.eventX, 300) << "the position still follows the mouse";
    // Tracking again brings the pointer to the mouse without a further move.
    TrackCursor(1);
    image = Shot(kit, "tracked.png");
    EXPECT_EQ(image.at(51, 52), (support::Rgb{0, 0, 0}));
    EXPECT_EQ(image.at(301, 302), (support::Rgb{0xFF, 0xFF, 0xFF}));
}

// Records frames into a temporary directory. The directory is a member, so it outlives TearDown
// and the display is stopped before it goes.
class Recording : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("METADISPLAY", "headless", 1);
        setenv("METARECORD", dir.path().c_str(), 1);
        unsetenv("METAEVENTS");
        ASSERT_EQ(InitGrafix(-0x232), 0) << GrafixOpenError();
        // Recording is already set up by InitGrafix; clearing the variable keeps later tests in
        // this process from recording too.
        unsetenv("METARECORD");
        EventQueue(1);
    }
    void TearDown() override {
        StopEvent();
        StopGrafix();
    }
    std::string FrameFile(int number) const {
        char name[16];
        std::snprintf(name, sizeof name, "%06d.png", number);
        return dir.file(name);
    }
    // Counts whatever is in the directory, so a test must not put other files there.
    int Frames() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            (void)entry;
            ++count;
        }
        return count;
    }
    support::TempDir dir;
};

TEST_F(Recording, NumbersEveryPresentedFrameFromOne) {
    EXPECT_TRUE(fs::exists(dir.file("000001.png"))) << "the first frame goes out at start";
    Poll(3);
    EXPECT_EQ(Frames(), 1) << "nothing changed, nothing presented";
    SetScreenPixel(1, 1, 15);
    // Twenty polls outlast one frame interval of 16 to 17 ms.
    Poll(20);
    ASSERT_TRUE(fs::exists(dir.file("000002.png")));
    EXPECT_FALSE(fs::exists(dir.file("000000.png")));
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(dir.file("000002.png"), image));
    EXPECT_EQ(image.at(1, 1), (support::Rgb{0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(support::ReadPng(dir.file("000001.png"), image));
    EXPECT_EQ(image.at(1, 1), (support::Rgb{0, 0, 0}));
}

TEST_F(Recording, BusyDrawingIsPresentedAtAboutSixtyFramesASecond) {
    const uint32_t start = KitMillis();
    for (int i = 0; i < 1000; ++i) {
        SetScreenPixel(i % 640, 5, static_cast<uint8_t>(i % 16));
        Poll(1);
    }
    const uint32_t elapsed = KitMillis() - start;
    EXPECT_GE(elapsed, 1000u);
    // The frame presented at start is not part of the busy period.
    const int frames = Frames() - 1;
    // For 1000 ms the bounds are 1000 / 17 - 1 = 57 and 1000 / 16 + 1 = 63 frames.
    EXPECT_GE(frames, static_cast<int>(elapsed / 17) - 1);
    EXPECT_LE(frames, static_cast<int>(elapsed / 16) + 1);
}

TEST_F(Recording, IdlePollingPresentsTheLastDrawingWithinAFrame) {
    Poll(20);
    SetScreenPixel(2, 2, 15);
    Poll(1);  // drawn since the last empty poll: busy, and a frame is due
    SetScreenPixel(3, 3, 15);
    Poll(1);  // busy again, too soon for another frame
    const int before = Frames();
    int polls = 0;
    // The limit of 100 ends the loop if no frame ever comes.
    while (Frames() == before && polls < 100) {
        Poll(1);  // nothing drawn: idle
        ++polls;
    }
    EXPECT_LE(polls, 16);
    support::RgbImage image;
    // Numbers start at 1 without gaps, so the count is also the number of the newest frame.
    ASSERT_TRUE(support::ReadPng(FrameFile(Frames()), image));
    EXPECT_EQ(image.at(3, 3), (support::Rgb{0xFF, 0xFF, 0xFF}));
    Poll(20);
    EXPECT_EQ(Frames(), before + 1) << "nothing changed since";
}

TEST_F(Recording, APointerMovingOnAnIdleScreenKeepsToTheFrameRate) {
    InitMouse(0x20);
    ShowCursor();
    std::string script;
    for (int i = 0; i < 300; ++i) script += "move " + std::to_string(i) + " 100\n";
    std::string error;
    ASSERT_TRUE(kit::AppendHeadlessScript(script, error)) << error;
    const int before = Frames();
    const uint32_t start = KitMillis();
    Poll(300);  // one move a poll
    const uint32_t elapsed = KitMillis() - start;
    const int frames = Frames() - before;
    EXPECT_GE(frames, static_cast<int>(elapsed / 17) - 1);
    EXPECT_LE(frames, static_cast<int>(elapsed / 16) + 1);
    StopMouse();
}

TEST_F(Recording, DelayPresentsFirstAndTextPageStopsPresenting) {
    SetScreenPixel(4, 4, 15);
    const int before = Frames();
    // A long delay gives one frame, not one for each interval, as nothing is drawn while it lasts.
    KitDelay(3000);
    EXPECT_EQ(Frames(), before + 1);
    SetDisplay(0);
    SetScreenPixel(5, 5, 15);
    Poll(50);
    KitDelay(10);
    EXPECT_EQ(Frames(), before + 1);
    SetDisplay(0x100);
    // The pixel drawn while the text page was up goes out now, as a single frame.
    Poll(1);
    EXPECT_EQ(Frames(), before + 2);
}

// Run as a child process: polls for ever after its script is used up.
TEST(ScriptEnd, PollingChild) {
    // Without this guard an ordinary run of the tests would enter the endless polling and be ended
    // by it.
    if (!std::getenv("KIT_POLLING_CHILD")) GTEST_SKIP() << "runs inside ScriptEnd.EndsTheProcess";
    support::HeadlessSession kit("key a\nwait 1000\n");
    // The process ends inside Poll, so the clock can be printed only from an exit handler.
    std::atexit([] { std::fprintf(stderr, "clock %u\n", KitMillis()); });
    Poll(1 << 30);
}

TEST(ScriptEnd, EndsTheProcessWithStatus3AfterAVirtualMinute) {
    support::RunOptions options;
    // On Linux this link leads to the running test program, which is started again with a filter
    // for the child test alone.
    options.program = fs::read_symlink("/proc/self/exe").string();
    options.args = {"--gtest_filter=ScriptEnd.PollingChild"};
    options.env = {{"KIT_POLLING_CHILD", "1"}};
    const support::RunResult result = support::RunProgram(options);
    EXPECT_EQ(result.status, 3) << result.err;
    EXPECT_NE(result.err.find("event script ended\n"), std::string::npos) << result.err;
    const size_t at = result.err.find("clock ");
    ASSERT_NE(at, std::string::npos) << result.err;
    const unsigned long clock = std::stoul(result.err.substr(at + 6));
    EXPECT_GE(clock, 61000u);  // the script's own second, then a minute of polling
    EXPECT_LE(clock, 61100u);
}

}  // namespace
