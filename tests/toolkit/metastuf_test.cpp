// The drawing helpers and palette services on the running kit (headless).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/box_move.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"

namespace {
// Runs the drawing, palette, port, event and font calls on a headless kit and checks them by
// reading back pixels, palette entries and the toolkit's globals. The first fixture starts the kit
// before each test and stops it afterwards. Mouse tests queue a script first and then pull events
// with get_event_pt until the global evnt shows the button down, because box_move starts from that
// state. The font tests use a second fixture that leaves the kit stopped and looks after the
// global fontbuf itself.
class Metastuf : public testing::Test {
protected:
    void SetUp() override {
        setenv("METAPARM", "-e:7;", 1);
        ASSERT_EQ(meta_init(0, nullptr), 0);
        // Colour 12 differs from the 7, 8 and 15 that some frame styles use, so pixels drawn with
        // the caller's pen can be told apart from those.
        PenColor(12);
    }
    void TearDown() override { meta_stop(); }

    // Pixels of the screen in r that differ from colour.
    static int CountNot(const _rect& r, int32_t colour) {
        int count = 0;
        // Both edges are inclusive, so {100, 99, 131, 99} is one row of 32 pixels. A result of 0
        // means the whole rectangle has the colour.
        for (int y = r.Ymin; y <= r.Ymax; ++y)
            for (int x = r.Xmin; x <= r.Xmax; ++x) count += GetPixel(x, y) != colour;
        return count;
    }
};

// Equal channels make an entry's sum three times level, so reading back one channel is enough to
// recognise an entry.
_palData Grey(uint16_t level) { return {level, level, level}; }

TEST_F(Metastuf, CommonColorsOfTheStandardPalette) {
    EXPECT_EQ(lightColor, 15);
    EXPECT_EQ(darkColor, 0);
    EXPECT_EQ(greyishColor, 7);
}

TEST_F(Metastuf, CommonColorTiesKeepTheLowerIndex) {
    // The 0x4000 filler is neither the lightest nor the darkest, and the 0x7FFF pair beats it for
    // greyish. Each wanted colour is therefore a tie of two entries: 3 and 9, 4 and 6, 10 and 12.
    std::vector<_palData> entries(16, Grey(0x4000));
    entries[3] = entries[9] = Grey(0xFFFF);
    entries[4] = entries[6] = Grey(0);
    entries[10] = entries[12] = Grey(0x7FFF);
    write_palette(entries.data(), 0, 15);
    EXPECT_EQ(lightColor, 3);
    EXPECT_EQ(darkColor, 4);
    EXPECT_EQ(greyishColor, 10);

    // All sums 0: the lightest colour stays what it was.
    std::vector<_palData> black(16, Grey(0));
    // The 3 expected for lightColor is left over from the first write, so this half depends on the
    // one above. The other two fall to 0, the lowest index of a sixteen-way tie.
    write_palette(black.data(), 0, 15);
    EXPECT_EQ(lightColor, 3);
    EXPECT_EQ(darkColor, 0);
    EXPECT_EQ(greyishColor, 0);
}

TEST_F(Metastuf, PaletteRangesAreClippedToTheDisplay) {
    std::vector<_palData> many(256);
    for (int i = 0; i < 256; ++i) many[i] = Grey(static_cast<uint16_t>(i * 256));
    write_palette(many.data(), 0, 255);
    // Four elements more than the display's 16 entries. The filler 0x1234 is no multiple of 256,
    // so it cannot be mistaken for a palette value written above. Without clipping, the read of -5
    // to 300 would run far past this vector.
    std::vector<_palData> back(20, Grey(0x1234));
    read_palette(back.data(), -5, 300);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(back[i].palGreen, i * 256) << i;
    EXPECT_EQ(back[16].palGreen, 0x1234);  // nothing read past the display's entries

    const _palData three[3] = {Grey(0xAAAA), Grey(0xBBBB), Grey(0xCCCC)};
    // Clipping the start from -3 to 0 does not skip source elements: three[0] goes to entry 0 and
    // three[2] to entry 2, while entry 3 keeps its 768.
    write_palette(three, -3, 2);  // the first element is entry 0
    read_palette(back.data(), 0, 3);
    EXPECT_EQ(back[0].palRed, 0xAAAA);
    EXPECT_EQ(back[2].palRed, 0xCCCC);
    EXPECT_EQ(back[3].palRed, 3 * 256);

    _palData one;
    read_palette(&one, 15, 15);
    EXPECT_EQ(one.palBlue, 15 * 256);
}

TEST_F(Metastuf, ChangePortStoresTheCurrentPort) {
    _metaPort other;
    InitPort(&other);  // also makes it current
    _metaPort* old = nullptr;
    change_port(&other, &old);
    EXPECT_EQ(old, &other);
    EXPECT_EQ(CurrentPort(), &other);
    change_port(theport, &old);
    EXPECT_EQ(old, &other);
    EXPECT_EQ(CurrentPort(), theport);
    // The place for the old port may be null when the caller does not need it.
    change_port(&other, nullptr);
    EXPECT_EQ(CurrentPort(), &other);
    // The port other lives on this stack frame, so the screen port is made current again before it
    // goes out of scope.
    SetPort(theport);
}

TEST_F(Metastuf, GraphicsDefaultsResetTheScreenPort) {
    _metaPort other;
    InitPort(&other);
    SetPort(theport);
    // These settings go to the screen port, and other is made current only afterwards. The call
    // must therefore find the screen port itself, and reset it although it is not the current one.
    PenColor(3);
    BackColor(5);
    PenMode(2);
    const _rect small = {10, 10, 20, 20};
    ClipRect(&small);
    const _palData red = {0xFFFF, 0, 0};
    write_palette(&red, 15, 15);
    SetPort(&other);

    _metaPort* saved = nullptr;
    graphics_defaults(&saved);
    // The port handed back is the one that was current at the call, so a caller can return to it
    // later.
    EXPECT_EQ(saved, &other);
    EXPECT_EQ(CurrentPort(), theport);
    EXPECT_EQ(theport->pnColor, 15);
    EXPECT_EQ(theport->bkColor, 0);
    EXPECT_EQ(theport->pnMode, 0);
    // The limits are inclusive: 639 and 479 are the last column and row of a 640 by 480 screen.
    // Before the call the clip ended at 20.
    EXPECT_EQ(theport->portClip.Xmax, 639);
    EXPECT_EQ(theport->portRect.Ymax, 479);
    _palData white;
    read_palette(&white, 15, 15);
    EXPECT_EQ(white.palGreen, 0xFFFF);
}

TEST_F(Metastuf, FrameStyles) {
    const _rect r = {10, 10, 20, 20};
    struct Pixel {
        int x, y;
        int32_t colour;
    };
    // Style 1 stays on the edge of r, while style 2 adds a ring one pixel outside, so (9, 9) turns
    // 12 and (8, 8) stays 0. Styles 3 to 5 use the fixed colours 7, 8 and 15 instead of the pen's.
    // Each row ends with a pixel that must stay background, which limits the frame's thickness.
    const struct {
        int16_t style;
        std::vector<Pixel> pixels;
    } cases[] = {
        {1, {{10, 10, 12}, {20, 15, 12}, {15, 20, 12}, {11, 11, 0}, {9, 9, 0}}},
        {2, {{9, 9, 12}, {21, 15, 12}, {10, 10, 12}, {20, 20, 12}, {11, 11, 0}, {8, 8, 0}}},
        {3, {{10, 10, 7}, {11, 15, 7}, {19, 15, 7}, {20, 20, 7}, {11, 10, 15}, {19, 10, 15},
             {11, 20, 8}, {19, 20, 8}, {12, 15, 0}}},
        {4, {{11, 10, 15}, {13, 11, 15}, {12, 11, 7}, {13, 15, 7}, {13, 19, 8}, {17, 15, 7},
             {14, 15, 0}}},
        {5, {{10, 15, 15}, {11, 15, 15}, {15, 10, 15}, {10, 20, 15}, {19, 15, 7}, {20, 15, 7},
             {20, 10, 7}, {15, 20, 7}, {11, 20, 7}, {10, 10, 7}, {11, 11, 7}, {12, 12, 0}}},
    };
    const _rect area = {0, 0, 40, 40};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Erased before each style, or the previous frame's pixels would satisfy or spoil the next
        // checks.
        EraseRect(&area);
        frame_rect(&r, c.style);
        for (const Pixel& p : c.pixels) EXPECT_EQ(GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        EXPECT_EQ(theport->pnColor, 12);  // the pen is put back
        EXPECT_TRUE(CursorVisible());
    }
    // The values next to the valid range of 1 to 5 draw nothing, and the cursor must still be
    // showing afterwards.
    for (const int16_t style : {0, 6}) {
        EraseRect(&area);
        frame_rect(&r, style);
        EXPECT_EQ(CountNot(area, 0), 0);
        EXPECT_TRUE(CursorVisible());
    }
}

TEST_F(Metastuf, LowliteLetsTheBackColourThroughHalfThePixels) {
    const _rect r = {100, 100, 131, 115};
    PenColor(14);
    PaintRect(&r);
    BackColor(1);
    lowlite_rect(&r);
    int dimmed = 0;
    for (int y = r.Ymin; y <= r.Ymax; ++y)
        for (int x = r.Xmin; x <= r.Xmax; ++x) {
            const int32_t pixel = GetPixel(x, y);
            ASSERT_TRUE(pixel == 14 || pixel == 1) << x << "," << y;
            dimmed += pixel == 1;
            // The first column has no left neighbour inside r, so the comparison starts at the
            // second.
            if (x > r.Xmin) {
                EXPECT_NE(pixel, GetPixel(x - 1, y)) << "a dither alternates";
            }
        }
    // The rectangle is 32 by 16 with its edges included, 512 pixels, of which 256 must show the
    // back colour.
    EXPECT_EQ(dimmed, 32 * 16 / 2);
    EXPECT_EQ(CountNot({100, 99, 131, 99}, 0), 0);
    EXPECT_EQ(theport->pnPat, 1);
    EXPECT_EQ(theport->pnMode, 0);
    EXPECT_EQ(theport->pnColor, 14);
}

TEST_F(Metastuf, SaveRectAreaPaintsAndGivesBackTheScreen) {
    const _rect r = {200, 200, 260, 230};
    // Slanted lines in changing colours cross the rectangle, so an image put back shifted or with
    // rows mixed up would not match.
    for (int16_t x = 200; x <= 260; x += 3) {
        PenColor(x % 16);
        MoveTo(x, 190);
        LineTo(static_cast<int16_t>(x + 10), 240);
    }
    std::vector<int32_t> before;
    for (int y = r.Ymin; y <= r.Ymax; ++y)
        for (int x = r.Xmin; x <= r.Xmax; ++x) before.push_back(GetPixel(x, y));

    PenColor(12);
    // The image holds the pixels from before the fill with colour 4. The caller owns it and
    // releases it with tool_free.
    void* image = save_rect_area(&r, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(CountNot(r, 4), 0);
    EXPECT_EQ(theport->pnColor, 12);
    WriteImage(&r, image);
    tool_free(image);
    size_t i = 0;
    for (int y = r.Ymin; y <= r.Ymax; ++y)
        for (int x = r.Xmin; x <= r.Xmax; ++x) ASSERT_EQ(GetPixel(x, y), before[i++]) << x << "," << y;

    // With the kit stopped there is no screen to save and the result is null. TearDown then calls
    // meta_stop a second time.
    meta_stop();
    EXPECT_EQ(save_rect_area(&r, 4), nullptr);
}

TEST_F(Metastuf, GetEventPtSubtractsTheOffset) {
    support::script("move 100 120\n");
    // The offset is taken off the mouse position: 100 - 5 gives 95 and 120 - 7 gives 113. It is a
    // global, so it goes back to zero before the checks.
    evnt_offset = {5, 7};
    EXPECT_EQ(get_event_pt(), 0);
    evnt_offset = {0, 0};
    EXPECT_EQ(evnt.eventScan, 0xFF);
    EXPECT_EQ(Pt.X, 95);
    EXPECT_EQ(Pt.Y, 113);
}

TEST_F(Metastuf, BoxMoveDragsTheOutline) {
    // Only the way from press to release counts: (100, 100) to (160, 140) moves the rectangle by
    // 60 and 40, so 50..149 becomes 110..209. The detour through (170, 150) must leave no trace.
    support::script("move 100 100\npress\nmove 150 130\nmove 170 150\nmove 160 140\nrelease\n");
    while (!(evnt.eventState & kButtonLeft)) get_event_pt();
    // Another port is made current so the test can see that box_move gives it back and leaves the
    // screen port's pen as it was.
    _metaPort other;
    InitPort(&other);
    _rect r = {50, 50, 149, 99};
    box_move(&r);
    EXPECT_EQ(r.Xmin, 110);
    EXPECT_EQ(r.Ymin, 90);
    EXPECT_EQ(r.Xmax, 209);
    EXPECT_EQ(r.Ymax, 139);
    EXPECT_EQ(CountNot({0, 0, 639, 479}, 0), 0) << "no outline is left behind";
    EXPECT_EQ(CurrentPort(), &other);
    EXPECT_EQ(theport->pnColor, 12);
    EXPECT_EQ(theport->pnMode, 0);
    EXPECT_TRUE(CursorVisible());
}

TEST_F(Metastuf, BoxMoveCutsTheRectangleToTheScreen) {
    // A move of 500 takes 50..149 to 550..649. The right edge is cut to 639 and the left one
    // stays, so the rectangle becomes narrower instead of being pushed back.
    support::script("move 100 100\npress\nmove 600 100\nrelease\n");
    while (!(evnt.eventState & kButtonLeft)) get_event_pt();
    _rect r = {50, 50, 149, 99};
    box_move(&r);
    EXPECT_EQ(r.Xmin, 550);
    EXPECT_EQ(r.Xmax, 639);
    EXPECT_EQ(CountNot({0, 0, 639, 479}, 0), 0);
}

TEST_F(Metastuf, BoxMoveWithTheButtonUpLeavesTheRectangle) {
    get_event_pt();
    ASSERT_FALSE(evnt.eventState & kButtonLeft);
    _rect r = {50, 50, 149, 99};
    box_move(&r);
    EXPECT_EQ(r.Xmin, 50);
    EXPECT_EQ(r.Ymax, 99);
    EXPECT_EQ(CountNot({0, 0, 639, 479}, 0), 0);
}

class LoadFont : public testing::Test {
protected:
    void SetUp() override { font = dir.write("SYSTEM99.FNT", "a font file"); }
    void TearDown() override {
        unsetenv("METAPATH");
        // Freeing null is harmless, so this also suits tests that loaded nothing. The pointer is
        // cleared because the global outlives the test.
        std::free(fontbuf);
        fontbuf = nullptr;
    }
    support::TempDir dir;
    std::string font;
};

TEST_F(LoadFont, FindsTheFileInMetapathWithOrWithoutSeparator) {
    const std::string folder = dir.path().string();
    for (const std::string& metapath : {folder, folder + "/"}) {
        SCOPED_TRACE(metapath);
        setenv("METAPATH", metapath.c_str(), 1);
        void* buffer = load_font("SYSTEM99.FNT");
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer, fontbuf);
        EXPECT_EQ(std::string(static_cast<char*>(buffer), 11), "a font file");
        // After the call msg holds the full path, with exactly one separator in both rounds.
        EXPECT_EQ(std::string(msg), font);
        std::free(fontbuf);
        fontbuf = nullptr;
    }
}

TEST_F(LoadFont, MissingOrEmptyFilesGiveNull) {
    unsetenv("METAPATH");
    EXPECT_EQ(load_font("SYSTEM99.FNT"), nullptr);
    // Without METAPATH the bare name is tried, so the file in the temporary folder is not found.
    EXPECT_STREQ(msg, "SYSTEM99.FNT");
    setenv("METAPATH", dir.path().c_str(), 1);
    // This file exists but holds a single byte, and it is refused like a missing one, with fontbuf
    // left null.
    dir.write("SYSTEM98.FNT", "x");
    EXPECT_EQ(load_font("SYSTEM98.FNT"), nullptr);
    EXPECT_EQ(fontbuf, nullptr);
    setenv("METAPATH", "", 1);
    EXPECT_EQ(load_font("SYSTEM99.FNT"), nullptr);
}

TEST_F(LoadFont, MetaInitMakesTheSystemFontThePortsFont) {
    const std::string psf = dir.file("SYSTEM08.FNT");
    // Needs gzip and this console font on the machine. Its 8 by 16 characters are where the cX and
    // cY below come from.
    ASSERT_EQ(std::system(("gzip -dc /usr/share/consolefonts/Lat15-VGA16.psf.gz > " + psf).c_str()), 0);
    setenv("METAPATH", dir.path().c_str(), 1);
    ASSERT_EQ(meta_init(0, nullptr), 0);
    EXPECT_NE(fontbuf, nullptr);
    EXPECT_EQ(cX, 8);
    EXPECT_EQ(cY, 16);
    EXPECT_EQ(thefont, PortFont(theport));
    // Here meta_stop releases the font and clears fontbuf, so TearDown has nothing left to free.
    meta_stop();
    EXPECT_EQ(fontbuf, nullptr);
}
}  // namespace
