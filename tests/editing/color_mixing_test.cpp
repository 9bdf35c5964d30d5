// The colour mixing panel driven as a user drives it: scripted presses on
// the headless display, the panel's pixels and the display palette looked at
// once it has ended (the panel stays on the screen until the caller redraws).
#include "editing/color_mixing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "support/headless_session.h"
#include "toolkit/local_bits.h"
#include "toolkit/metastuf.h"

namespace {

constexpr int kDark = 0;  // the back colour

_palData entry(int i) {
    _palData c;
    ReadPalette(palette_type, static_cast<int16_t>(i), static_cast<int16_t>(i), &c);
    return c;
}

void set_entry(int i, _palData c) { WritePalette(palette_type, static_cast<int16_t>(i), static_cast<int16_t>(i), &c); }

std::vector<int> channels(const _palData& c) { return {c.palRed, c.palGreen, c.palBlue}; }

// The kit started for each test in a display mode, brought into the
// program's working state.
class MixingPanel : public ::testing::Test {
protected:
    virtual int16_t display() const { return 0x232; }
    void SetUp() override {
        kit_ = std::make_unique<support::HeadlessSession>("", display());
        metastatus |= kMetaGraphics;  // started by the session: keep its display
        meta_init(0, nullptr);
    }
    void TearDown() override {
        kit_.reset();
        metastatus = 0;
    }

    // Screen pixels of the panel's virtual 0 to 1000 both ways.
    static int px(int v) { return (2 * v * screenR.Xmax + 1000) / 2000; }
    static int py(int v) { return (2 * v * screenR.Ymax + 1000) / 2000; }
    static int pixel(int vx, int vy) { return thebitmap->rowTable[0][py(vy)][px(vx)]; }
    static std::string at(const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static std::string click(int vx, int vy) { return at("click", px(vx), py(vy)); }
    // A press on a channel's "+" or "-" half (0 red, 1 green, 2 blue).
    static std::string plus(int channel) { return click(660 + 125 * channel, 845); }
    static std::string minus(int channel) { return click(690 + 125 * channel, 845); }
    static std::string end() { return at("move", 5, 5) + "press right\nrelease right\n"; }

    void run(int16_t first, int16_t last, const std::string& lines) {
        kit_->script(lines + end());
        change_colors(first, last);
    }

    static std::vector<int> area(int x0, int y0, int x1, int y1) {
        std::vector<int> pixels;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) pixels.push_back(thebitmap->rowTable[0][y][x]);
        return pixels;
    }
    // The panel shows text at virtual (vx, vy) when printing it there again
    // changes nothing.
    static void expect_text(int vx, int vy, const std::string& text) {
        const int x = px(vx), bottom = py(vy), right = x + cX * static_cast<int>(text.size()) - 1;
        const std::vector<int> shown = area(x, bottom - cY + 1, right, bottom);
        SetPort(theport);
        const _rect whole = {0, 0, 1000, 1000};
        VirtualRect(&whole);
        PenColor(lightColor);
        BackColor(0);
        print_at(static_cast<int16_t>(vx), static_cast<int16_t>(vy), text.c_str());
        SetLocal();
        EXPECT_EQ(area(x, bottom - cY + 1, right, bottom), shown) << '"' << text << '"';
    }

    std::unique_ptr<support::HeadlessSession> kit_;
};

// Entries 2 to 15: 14 numbered swatches in rows of 4, the sample of entry 2
// with its number and percentages, the three scales with their bars.
TEST_F(MixingPanel, ShowsSwatchesSampleScalesAndBars) {
    set_entry(2, {32767, 65535, 0});
    run(2, 15, "");
    for (int n = 0; n < 14; ++n) {
        SCOPED_TRACE("swatch " + std::to_string(n));
        const int left = 150 * (n % 4), top = 200 * (n / 4);
        EXPECT_EQ(pixel(left + 80, top + 80), 2 + n);
        EXPECT_EQ(pixel(left, top + 80), lightColor) << "frame";
        EXPECT_EQ(pixel(left + 125, top + 50), kDark) << "gap";
        char number[3];
        std::snprintf(number, sizeof number, "%02d", n + 1);
        expect_text(left + 30, top + 63, number);
    }
    EXPECT_EQ(pixel(380, 680), kDark) << "no 15th swatch";

    EXPECT_EQ(pixel(800, 130), 2) << "sample";
    EXPECT_EQ(pixel(725, 130), lightColor);
    expect_text(700, 40, "Color 1  ");
    expect_text(610, 225, " 49% 100%   0%");
    expect_text(10, 950, "Press right mouse button to end");

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("scale " + std::to_string(i));
        const int b = i == 0 ? 675 : i == 1 ? 800 : 923;
        EXPECT_EQ(pixel(b, 550), lightColor);
        EXPECT_EQ(pixel(b - 5, 500), lightColor) << "tick";
        EXPECT_EQ(pixel(b - 5, 510), kDark);
        EXPECT_EQ(pixel(b - 15, 800), lightColor) << "foot";
        EXPECT_EQ(pixel(b - 15, 780), kDark);
        EXPECT_EQ(pixel(b - 30, 845), lightColor) << "button";
        EXPECT_EQ(pixel(b, 845), lightColor) << "button's halves";
        EXPECT_EQ(pixel(b + 30, 845), lightColor);
        expect_text(b - 13, 290, std::string(1, "RGB"[i]));
        expect_text(b - 25, 860, "+");
        expect_text(b + 5, 860, "-");
    }
    // Bars of 32767 / 131 = 250 (red), 500 (green) and none (blue) units.
    EXPECT_EQ(pixel(683, 560), lightColor);
    EXPECT_EQ(pixel(683, 540), kDark);
    EXPECT_EQ(pixel(808, 310), lightColor);
    EXPECT_EQ(pixel(933, 790), kDark);
}

// A click is one step of 256, clamped to 0 to 65535; the display's entry
// changes and the percentages follow.
TEST_F(MixingPanel, StepButtonsChangeTheDisplayEntry) {
    set_entry(2, {32767, 65280, 200});
    const _palData other = entry(3);
    run(2, 15, plus(0) + plus(1) + plus(1) + minus(2));
    EXPECT_EQ(channels(entry(2)), (std::vector<int>{33023, 65535, 0}));
    EXPECT_EQ(channels(entry(3)), channels(other));
    expect_text(610, 225, " 50% 100%   0%");
    EXPECT_EQ(pixel(683, 550), lightColor) << "red bar up to 800 - 252";
    EXPECT_EQ(pixel(808, 310), lightColor);
    EXPECT_EQ(pixel(933, 795), kDark);
    EXPECT_EQ(pixel(800, 130), 2) << "the sample shows the entry";
}

TEST_F(MixingPanel, HoldingAStepButtonRepeatsItEvery15Milliseconds) {
    set_entry(2, {0, 0, 0});
    run(2, 15, at("move", px(660), py(845)) + "press left\nwait 150\nrelease left\n");
    const int steps = entry(2).palRed / 256;
    EXPECT_EQ(entry(2).palRed % 256, 0);
    EXPECT_GE(steps, 10);
    EXPECT_LE(steps, 12);
}

// The blue button is found where it is drawn: around its scale at 923.
TEST_F(MixingPanel, TheBlueButtonsHalvesAreWhereTheyAreDrawn) {
    set_entry(2, {0, 0, 1024});
    const std::string right_of_divider = at("click", px(923) + 1, py(845));
    run(2, 15, right_of_divider + right_of_divider + at("click", px(893), py(845)));
    EXPECT_EQ(entry(2).palBlue, 1024 - 2 * 256 + 256);
}

TEST_F(MixingPanel, AnotherSwatchIsEditedFromItsPresentColour) {
    set_entry(2, {0, 0, 0});
    set_entry(5, {0x1000, 0x8000, 0xFFFF});
    run(2, 15, plus(0) + click(530, 80) + plus(0) + minus(1));
    EXPECT_EQ(channels(entry(2)), (std::vector<int>{256, 0, 0}));
    EXPECT_EQ(channels(entry(5)), (std::vector<int>{0x1100, 0x7F00, 0xFFFF}));
    EXPECT_EQ(pixel(800, 130), 5);
    expect_text(700, 40, "Color 4  ");
    expect_text(610, 225, "  6%  49% 100%");
    EXPECT_EQ(pixel(933, 310), lightColor) << "blue bar full";
}

// Only the right button ends the panel, wherever it is pressed; a middle
// press does nothing. Afterwards the screen port is current, in pixels, with
// no button left down for the caller.
TEST_F(MixingPanel, TheRightButtonEndsItAnywhere) {
    set_entry(2, {0, 0, 0});
    _metaPort* port = activate_new_port();
    ASSERT_NE(port, nullptr);
    kit_->script(at("move", px(660), py(845)) + "press middle\nrelease middle\n" + plus(0) + at("move", px(660), py(845)) +
                 "press right\nwait 100\nrelease right\n");
    change_colors(2, 15);
    EXPECT_EQ(entry(2).palRed, 256);
    EXPECT_EQ(CurrentPort(), port);
    EXPECT_EQ(theport->portVirtual, 0);
    EXPECT_FALSE(evnt.eventState & kButtonsAll);
    free_port(port);
}

// On a display of 256 colours, 320 x 200.
class LargePanel : public MixingPanel {
protected:
    int16_t display() const override { return 0x234; }
};

// Entries 2 to 255: 254 small swatches without numbers, 21 a row.
TEST_F(LargePanel, ShowsSmallUnnumberedSwatches) {
    ASSERT_EQ(maxcolor, 255);
    const _palData before = entry(100);
    run(2, 255, click(435, 220) + plus(0) + plus(0));
    for (int n : {0, 1, 20, 21, 98, 253}) {
        SCOPED_TRACE("swatch " + std::to_string(n));
        const int left = 30 * (n % 21), top = 50 * (n / 21);
        EXPECT_EQ(pixel(left + 15, top + 20), 2 + n);
        EXPECT_EQ(pixel(left, top + 20), lightColor);
    }
    EXPECT_EQ(pixel(75, 620), kDark) << "no 255th swatch";
    // No "01" over the first swatches.
    for (int x = px(0) + 1; x < px(60); ++x) {
        if (x == px(30)) continue;  // the frames between them
        EXPECT_EQ(thebitmap->rowTable[0][1][x], x < px(30) ? 2 : 3) << x;
    }
    EXPECT_EQ(entry(100).palRed, std::min(before.palRed + 512, 65535));
    EXPECT_EQ(pixel(800, 130), 100);
}

}  // namespace
