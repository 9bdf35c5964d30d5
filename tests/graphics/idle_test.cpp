// When the event queue waits for input and when it does not: a backend that
// counts what the kit asks of it stands in for the window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/graphics/kit.h"
#include "platform/graphics/screen.h"

namespace {

struct Counts {
    int presents = 0, waits = 0;
    uint32_t clock = 0;
};

class CountingDisplay final : public Display {
public:
    explicit CountingDisplay(Counts& counts) : counts_(counts) {}
    void present(const uint8_t*, int, int, const RgbColor[256]) override { ++counts_.presents; }
    void setVisible(bool) override {}
    bool poll(InputEvent&) override { return false; }
    void waitForInput(uint32_t ms) override {
        ++counts_.waits;
        counts_.clock += ms;
    }
    uint32_t nowMs() override { return counts_.clock; }
    void delay(uint32_t ms) override { counts_.clock += ms; }
    std::string clipboardText() override { return {}; }

private:
    Counts& counts_;
};

class Idle : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("METADISPLAY", "headless", 1);
        ASSERT_EQ(InitGrafix(-0x232), 0) << GrafixOpenError();
        kit::SetActiveDisplay(std::make_unique<CountingDisplay>(counts));
        EventQueue(1);
        Poll();
        counts = {};
    }
    void TearDown() override {
        StopEvent();
        StopGrafix();
    }
    static void Poll() {
        _event ev;
        KeyEvent(0, &ev);
    }
    Counts counts;
};

TEST_F(Idle, PollingWithNothingDrawnWaitsForInput) {
    for (int i = 0; i < 10; ++i) Poll();
    EXPECT_GE(counts.waits, 9);
}

TEST_F(Idle, DrawingBetweenPollsIsNeverWaitedFor) {
    const _rect r{0, 0, 9, 9};
    for (int i = 0; i < 10; ++i) {
        PaintRect(&r);  // on the screen
        Poll();
        kit::NoteDrawing();  // as on an off-screen bitmap
        Poll();
    }
    EXPECT_EQ(counts.waits, 0);
}

TEST_F(Idle, DrawingIntoAnOffScreenBitmapIsNeverWaitedFor) {
    std::vector<uint8_t> pixels(16 * 16);
    std::vector<uint8_t*> rows;
    for (int y = 0; y < 16; ++y) rows.push_back(&pixels[y * 16]);
    _bitmap bitmap = *ScreenBitmap();
    bitmap.pixWidth = bitmap.pixHeight = 16;
    bitmap.rowTable[0] = rows.data();
    _metaPort port{};
    InitPort(&port);
    PortBitmap(&bitmap);
    PortSize(16, 16);
    const _rect r{0, 0, 3, 3};
    for (int i = 0; i < 10; ++i) {
        PaintRect(&r);
        Poll();
    }
    EXPECT_EQ(counts.waits, 0);
    EXPECT_EQ(counts.presents, 0) << "nothing on the screen changed";
}

TEST_F(Idle, AStepOfWorkBetweenPollsIsNeverWaitedFor) {
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));  // a printer band
        Poll();
    }
    EXPECT_EQ(counts.waits, 0);
}

TEST_F(Idle, TheLastDrawingIsPresentedBeforeTheWait) {
    counts.clock += 100;  // long after the last frame
    const _rect r{0, 0, 9, 9};
    PaintRect(&r);
    Poll();  // busy: the frame is due, so it goes out
    EXPECT_EQ(counts.presents, 1);
    PaintRect(&r);
    Poll();  // busy, too soon for the next frame
    EXPECT_EQ(counts.presents, 1);
    EXPECT_EQ(counts.waits, 0);
    while (counts.presents == 1 && counts.waits < 10) Poll();  // idle: waits its turn
    EXPECT_EQ(counts.presents, 2);
    const int waits = counts.waits;
    Poll();
    EXPECT_EQ(counts.waits, waits + 1) << "idle with the frame shown: waits for input";
    EXPECT_EQ(counts.presents, 2);
}

}  // namespace
