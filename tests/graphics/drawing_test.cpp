/*
 * Checks the drawing calls by reading pixels back, mostly from small in-memory bitmaps. A drawing
 * call names no target: it goes to the current port, and constructing a TestPort over a bitmap
 * makes that port current, so the order of these objects decides where the pixels land. The port
 * carries the pen state, clip rectangle, origin and coordinate scaling that a test sets up before
 * it draws. The screen test creates the display surface instead, and destroys it again at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/test_bitmap.h"
#include "platform/graphics/coordinates.h"
#include "platform/graphics/display_modes.h"
#include "platform/graphics/screen.h"

namespace {

TEST(PenModes, CombinePenWithDestinationBits) {
    // Destination 1010, pen 0110 on a 4-bit display.
    const struct {
        // Modes 0 to 3 replace, OR, XOR and clear the pen's bits; 4 to 7 do the same with the pen
        // inverted to 1001. Mode 3 thus gives 1010 AND 1001 = 1000, and in mode 7 the two
        // inversions cancel: 1010 AND 0110 = 0010.
        int mode;
        int expected;
    } cases[] = {{0, 0x6}, {1, 0xE}, {2, 0xC}, {3, 0x8}, {4, 0x9}, {5, 0xB}, {6, 0x3}, {7, 0x2}};
    for (const auto& c : cases) {
        TestBitmap b(4, 4, 1, 4, 0xA);
        TestPort p(b);
        PenColor(0x6);
        PenMode(static_cast<int16_t>(c.mode));
        SetPixel(1, 1);
        // Rectangle edges are inclusive, so the pixel at (3, 3) checked below is the painted far
        // corner.
        const _rect r = R(2, 2, 3, 3);
        PaintRect(&r);
        EXPECT_EQ(b.at(1, 1), c.expected) << "SetPixel, mode " << c.mode;
        EXPECT_EQ(b.at(3, 3), c.expected) << "PaintRect, mode " << c.mode;
        EXPECT_EQ(b.at(0, 0), 0xA) << "mode " << c.mode;
    }
}

TEST(PenModes, ColoursAreMaskedToTheBitmapsBits) {
    TestBitmap mono(2, 1, 1, 1);
    TestPort p(mono);
    // -1 has every bit set, so what is stored shows the mask itself: 1 on a one-bit bitmap. Below,
    // 0x1F loses its fifth bit and becomes 0xF.
    PenColor(-1);
    SetPixel(0, 0);
    EXPECT_EQ(mono.at(0, 0), 1);
    TestBitmap vga(2, 1, 1, 4);
    TestPort q(vga);
    PenColor(0x1F);
    SetPixel(0, 0);
    EXPECT_EQ(vga.at(0, 0), 0xF);
    PenMode(4);  // inverted replace stays inside the four bits
    PenColor(0x3);
    SetPixel(1, 0);
    EXPECT_EQ(vga.at(1, 0), 0xC);
}

TEST(Patterns, FillPaintsOneBitsInPenAndZeroBitsInBack) {
    TestBitmap b(6, 4, 1, 4, 9);
    TestPort p(b);
    PenColor(15);
    BackColor(2);
    // Pattern 3 is a checkerboard: pixels with an even x + y take the pen, the others the
    // background. Row 1 therefore starts with the pen at x = 1, and row 2 with the background.
    PenPattern(3);
    const _rect r = R(1, 1, 4, 2);
    PaintRect(&r);
    EXPECT_EQ(b.row(0, 0, 5), "999999");
    EXPECT_EQ(b.row(1, 0, 5), "9F2F29");
    EXPECT_EQ(b.row(2, 0, 5), "92F2F9");
    // FillRect takes its pattern as an argument in place of the port's pattern 3: 0 gives solid
    // background, 1 solid pen.
    FillRect(&r, 0);
    EXPECT_EQ(b.row(1, 0, 5), "922229");
    FillRect(&r, 1);
    EXPECT_EQ(b.row(2, 0, 5), "9FFFF9");
}

TEST(Patterns, DitherFollowsTheBitmapNotThePort) {
    TestBitmap b(4, 2);
    TestPort p(b);
    PenPattern(3);
    // The origin at x = 1 shifts local and bitmap parity apart. Local (0, 0) is bitmap (1, 0),
    // where x + y is odd, so it gets the background; a dither counted from the port would put the
    // pen there.
    MovePortTo(1, 0);
    const _rect r = R(0, 0, 2, 1);
    PaintRect(&r);
    EXPECT_EQ(b.row(0, 0, 3), "00F0");
    EXPECT_EQ(b.row(1, 0, 3), "0F0F");
}

// The dimming of disabled menu items: OR in colour 0, then AND in all bits.
TEST(Patterns, LowliteDimsHalfThePixelsToTheBackColour) {
    TestBitmap b(4, 2, 1, 4, 0xE);
    TestPort p(b);
    BackColor(0);
    PenPattern(3);
    const _rect r = R(0, 0, 3, 1);
    // The OR pass changes nothing, since pen and background are both 0. In mode 7 the pen squares
    // become 0xE AND 0xF = 0xE and the background squares 0xE AND 0 = 0, which leaves the
    // checkerboard.
    PenColor(0);
    PenMode(1);
    PaintRect(&r);
    PenColor(-1);
    PenMode(7);
    PaintRect(&r);
    EXPECT_EQ(b.row(0, 0, 3), "E0E0");
    EXPECT_EQ(b.row(1, 0, 3), "0E0E");
}

TEST(Lines, BothEndsDrawnOnePixelPerStepOfTheLongAxis) {
    TestBitmap b(8, 8);
    TestPort p(b);
    MoveTo(1, 1);
    LineTo(6, 3);
    // From x = 1 to 6 the line is longer in x than in y, so it has six pixels, one in each column,
    // although it spans three rows.
    EXPECT_EQ(b.count(15), 6);
    EXPECT_EQ(b.at(1, 1), 15);
    EXPECT_EQ(b.at(6, 3), 15);
    for (int x = 1; x <= 6; ++x) {
        int inColumn = 0;
        for (int y = 0; y < 8; ++y) inColumn += b.at(x, y) == 15;
        EXPECT_EQ(inColumn, 1) << x;
    }
    EXPECT_EQ(CurrentPort()->pnLoc.X, 6);
    LineRel(0, 4);  // from the pen: a vertical line down to (6, 7)
    for (int y = 3; y <= 7; ++y) EXPECT_EQ(b.at(6, y), 15);
    MoveTo(0, 0);
    MoveRel(2, 5);
    LineTo(2, 5);
    EXPECT_EQ(b.at(2, 5), 15) << "a line of one point draws it";
}

TEST(Lines, DashedLineLeavesItsGapsUntouched) {
    TestBitmap b(12, 12);
    TestPort p(b);
    PenColor(15);
    MoveTo(0, 0);
    LineTo(11, 0);
    MoveTo(5, 11);
    LineTo(5, 1);
    PenColor(0);
    PenDash(4);
    MoveTo(0, 0);
    LineTo(11, 0);
    // A dash length of 4 means two steps drawn and two skipped, counted from the line's start. The
    // gaps keep the white of the line drawn first.
    EXPECT_EQ(b.row(0, 0, 11), "00FF00FF00FF");
    MoveTo(5, 11);
    LineTo(5, 1);  // drawn upwards: the dash starts at the bottom
    // Reading from y = 11 upwards makes the string index equal the step number, so the expected
    // text starts with a dash as the row above does.
    std::string column;
    for (int y = 11; y >= 1; --y) column += b.row(y, 5, 5);
    EXPECT_EQ(column, "00FF00FF00F");
    PenDash(0);
    MoveTo(0, 0);
    LineTo(11, 0);
    EXPECT_EQ(b.row(0, 0, 11), "000000000000");
}

TEST(Lines, ClippedStraightLinesKeepTheDashOfTheirStartAndTheirPenMode) {
    TestBitmap b(12, 12, 1, 4, 0x5);
    TestPort p(b);
    // Clipping must not restart the dash: steps are counted from the unclipped start point, so
    // step 3, the first visible one of the horizontal line, falls in a gap. XOR with 0xF turns a
    // drawn 0x5 into 0xA.
    const _rect clip = R(3, 3, 9, 9);
    ClipRect(&clip);
    PenColor(0xF);
    PenMode(2);
    PenDash(4);
    MoveTo(0, 4);
    LineTo(11, 4);  // steps 3 to 9 visible: dashes at 4, 5, 8, 9
    EXPECT_EQ(b.row(4, 0, 11), "5555AA55AA55");
    MoveTo(6, 11);
    LineTo(6, 0);  // upwards from 11: steps 2 to 8 visible, dashes at y 3, 6, 7
    std::string column;
    for (int y = 11; y >= 0; --y) column += b.row(y, 6, 6);
    EXPECT_EQ(column, "5555AA55A555");
    PenDash(0);
    // Column 7 was a gap in the dashed row (step 7), so it still holds 0x5 there and the solid
    // line gives 0xA over the whole clipped height. A pixel XORed before would have flipped back.
    MoveTo(7, 0);
    LineTo(7, 11);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(b.at(7, y), y >= 3 && y <= 9 ? 0xA : 0x5) << y;
}

TEST(Frames, OutlineOnlyAndEachPixelOnce) {
    TestBitmap b(6, 5);
    TestPort p(b);
    const _rect r = R(1, 1, 4, 3);
    FrameRect(&r);
    EXPECT_EQ(b.row(0, 0, 5), "000000");
    EXPECT_EQ(b.row(1, 0, 5), "0FFFF0");
    EXPECT_EQ(b.row(2, 0, 5), "0F00F0");
    EXPECT_EQ(b.row(3, 0, 5), "0FFFF0");
    // XOR frames of any shape vanish when drawn twice (dragged outlines).
    PenMode(2);
    // The shapes include the degenerate ones, where opposite sides coincide or touch: a single
    // column, a single row, one pixel, and a 2 x 2 square without an inside.
    for (const _rect& s : {R(1, 1, 4, 3), R(0, 0, 0, 4), R(0, 2, 5, 2), R(3, 3, 3, 3), R(0, 0, 1, 1)}) {
        const std::vector<uint8_t> before = b.pixels;
        FrameRect(&s);
        FrameRect(&s);
        EXPECT_EQ(b.pixels, before);
    }
    PenMode(0);
    // The maximum lies below the minimum, so the rectangle is empty and must draw nothing. Its
    // corner (2, 2) is inside the first frame, where the bitmap is still 0.
    const _rect empty = R(3, 3, 2, 2);
    FrameRect(&empty);
    EXPECT_EQ(b.at(2, 2), 0);
}

TEST(Clipping, DrawingStaysInsideTheClipRectangleAndTheBitmap) {
    TestBitmap b(10, 10);
    TestPort p(b);
    const _rect clip = R(2, 2, 6, 6);
    ClipRect(&clip);
    const _rect big = R(-100, -100, 100, 100);
    PaintRect(&big);
    // The clip rectangle includes both edges: 2 to 6 is five pixels each way, 25 in total.
    EXPECT_EQ(b.count(15), 25);
    EXPECT_EQ(b.at(2, 2), 15);
    EXPECT_EQ(b.at(7, 7), 0);
    // The line spans 60000 steps, more than a signed 16-bit value can hold, so the length has to
    // be worked out in a wider type.
    MoveTo(-30000, 4);
    LineTo(30000, 4);
    SetPixel(0, 0);
    EXPECT_EQ(b.at(0, 0), 0);
    EXPECT_EQ(GetPixel(0, 0), 0) << "reading is not clipped";
    // Written straight into the bitmap, since drawing at (0, 0) is clipped away. Reads outside the
    // bitmap give 0.
    b.at(0, 0) = 7;
    EXPECT_EQ(GetPixel(0, 0), 7);
    EXPECT_EQ(GetPixel(-1, 3), 0);
    EXPECT_EQ(GetPixel(10, 3), 0);
    // A clip rectangle beyond the bitmap still stops at its edges.
    const _rect wide = R(-5, -5, 50, 50);
    ClipRect(&wide);
    PaintRect(&big);
    EXPECT_EQ(b.count(15), 100);
}

TEST(Clipping, PortOriginMovesLocalCoordinates) {
    TestBitmap b(10, 10);
    TestPort p(b);
    MovePortTo(3, 4);
    PortSize(4, 4);
    const _rect local = R(0, 0, 3, 3);
    ClipRect(&local);
    // The clip cuts local -2 to 1 down to 0 to 1, four pixels in all, which the origin moves to
    // bitmap (3, 4) to (4, 5). GetPixel(-3, -4) then reads bitmap (0, 0), outside the port but
    // still inside the bitmap.
    const _rect r = R(-2, -2, 1, 1);
    PaintRect(&r);
    EXPECT_EQ(b.count(15), 4);
    EXPECT_EQ(b.at(3, 4), 15);
    EXPECT_EQ(b.at(4, 5), 15);
    EXPECT_EQ(GetPixel(0, 0), 15);
    EXPECT_EQ(GetPixel(-3, -4), 0);
}

// A whole row read at once is what GetPixel gives pixel by pixel, on plain,
// moved and virtual ports, for rows inside, across and beyond the bitmap.
TEST(Pixels, RowReadsAsGetPixelDoes) {
    TestBitmap b(12, 6, 1, 8);
    // Each pixel gets its own nonzero value, from 1 to 92, so a shifted read shows up and cannot
    // be mistaken for the 0 of a pixel off the bitmap or the 0xEE guard.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) b.at(x, y) = static_cast<uint8_t>(1 + x + 16 * y);
    const struct {
        const char* port;
        int x, y, count;
    } cases[] = {{"plain", 0, 2, 12}, {"plain", 3, 0, 4},     {"plain", -5, 1, 9},    {"plain", 10, 5, 6},
                 {"plain", 0, 6, 12}, {"plain", 0, -1, 3},    {"plain", 32760, 0, 20}, {"plain", -32768, 3, 1},
                 {"moved", -4, 0, 20}, {"moved", 0, -2, 5},   {"virtual", 0, 1, 24},  {"virtual", -3, 0, 9}};
    for (const auto& c : cases) {
        TestPort p(b);
        const std::string kind = c.port;
        if (kind == "moved") MovePortTo(3, 2);
        if (kind == "virtual") {
            const _rect units = R(0, 0, 23, 11);  // two units a pixel
            VirtualRect(&units);
        }
        std::vector<uint8_t> row(static_cast<size_t>(c.count) + 1, 0xEE);
        GetPixelRow(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.count), row.data());
        for (int i = 0; i < c.count; ++i) {
            const int x = c.x + i;
            // GetPixel takes 16-bit coordinates, and a row from 32760 passes 32767 after eight
            // pixels. The cast would wrap to a negative x, so 0 is expected directly.
            const int expected = x > INT16_MAX ? 0 : GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(c.y));
            EXPECT_EQ(row[i], expected) << kind << " row " << c.y << " from " << c.x << ", pixel " << i;
        }
        EXPECT_EQ(row[c.count], 0xEE) << kind << ": nothing is written past the count";
    }
    TestPort p(b);
    uint8_t row[3] = {};
    GetPixelRow(-1, 2, 3, row);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 1 + 32);
    EXPECT_EQ(row[2], 2 + 32);
}

TEST(Rectangles, EraseReplacesAndInvertFlipsEveryBit) {
    TestBitmap b(4, 1, 1, 4, 5);
    TestPort p(b);
    BackColor(3);
    // Neither call follows the pen mode: under XOR, erasing 5 with 3 would give 6, but 3 is
    // stored. Inverting 5 gives 0xA within four bits.
    PenMode(2);
    const _rect left = R(0, 0, 1, 0), right = R(2, 0, 3, 0);
    EraseRect(&left);
    InvertRect(&right);
    EXPECT_EQ(b.row(0, 0, 3), "33AA");
    TestBitmap deep(1, 1, 8, 1, 0x0F);
    TestPort q(deep);
    const _rect one = R(0, 0, 0, 0);
    InvertRect(&one);
    EXPECT_EQ(deep.at(0, 0), 0xF0);
}

TEST(VirtualCoordinates, ThousandLandsOnTheLastPixel) {
    TestBitmap b(640, 480);
    TestPort p(b);
    const _rect v = R(0, 0, 1000, 1000);
    VirtualRect(&v);
    SetPixel(1000, 1000);
    EXPECT_EQ(b.at(639, 479), 15);
    // Scaling maps 0 to 1000 onto 0 to 639 and rounds: 500 * 639 / 1000 = 319.5 becomes 320. Going
    // back, 320 * 1000 / 639 = 500.8 becomes 501, so a round trip need not return the same unit.
    SetPixel(500, 500);
    EXPECT_EQ(b.at(320, 240), 15);
    const _point corner = kit::BitmapToLocal(&p.port, 639, 479);
    EXPECT_EQ(corner.X, 1000);
    EXPECT_EQ(corner.Y, 1000);
    const _point middle = kit::BitmapToLocal(&p.port, 320, 240);
    EXPECT_EQ(middle.X, 501);
    EXPECT_EQ(middle.Y, 501);
    const _rect swatch = R(0, 0, 100, 100);
    PaintRect(&swatch);
    EXPECT_EQ(b.at(64, 48), 15);
    EXPECT_EQ(b.at(65, 48), 0);
    EXPECT_EQ(b.at(64, 49), 0);
    SetLocal();
    SetPixel(1, 470);
    EXPECT_EQ(b.at(1, 470), 15);
    EXPECT_EQ(kit::BitmapToLocal(&p.port, 639, 479).X, 639);
}

TEST(VirtualCoordinates, FollowTheOriginAndClipStaysInPixels) {
    TestBitmap b(40, 20);
    TestPort p(b);
    MovePortTo(10, 5);
    PortSize(11, 11);
    const _rect v = R(0, 0, 100, 100);
    VirtualRect(&v);
    const _rect clip = R(0, 0, 50, 50);
    ClipRect(&clip);
    // Eleven pixels give ten steps, so 100 units are 10 pixels: x = 10 + 10 = 20, and y = 5 + 3 =
    // 8 for 30 units. The clip edge of 50 units is stored as pixel 5 and therefore survives
    // SetLocal.
    const kit::BitmapPoint a = kit::MapToBitmap(&p.port, 100, 30);
    EXPECT_EQ(a.x, 20);
    EXPECT_EQ(a.y, 8);
    EXPECT_EQ(p.port.portClip.Xmax, 5);
    SetLocal();
    EXPECT_EQ(p.port.portClip.Xmax, 5);
}

TEST(PenState, SavedAndRestored) {
    TestBitmap b(2, 2);
    TestPort p(b);
    PenColor(3);
    BackColor(4);
    RasterOp(2);
    PenPattern(3);
    PenDash(4);
    MoveTo(1, 1);
    _penState saved;
    GetPenState(&saved);
    // Colour, mode, dash and position are changed so that the restore has something to undo;
    // background and pattern stay as saved.
    PenColor(9);
    PenMode(0);
    PenDash(0);
    MoveTo(0, 0);
    SetPenState(&saved);
    EXPECT_EQ(p.port.pnColor, 3);
    EXPECT_EQ(p.port.bkColor, 4);
    EXPECT_EQ(p.port.pnMode, 2);
    EXPECT_EQ(p.port.txMode, 2);
    EXPECT_EQ(p.port.pnPat, 3);
    EXPECT_EQ(p.port.pnDash, 4);
    EXPECT_EQ(p.port.pnLoc.X, 1);
}

TEST(Screen, DrawingOnTheScreenMarksItForPresenting) {
    const DisplayMode* mode = FindDisplayMode(0x232);
    ASSERT_NE(mode, nullptr);
    kit::CreateScreen(*mode);
    _metaPort screenPort;
    // InitPort also makes the new port current, as the PaintRect below reaches the screen without
    // a SetPort.
    InitPort(&screenPort);
    EXPECT_EQ(screenPort.portBMap, ScreenBitmap());
    EXPECT_EQ(screenPort.portRect.Xmax, 639);
    EXPECT_EQ(screenPort.portClip.Ymax, 479);
    _rect screen;
    ScreenRect(&screen);
    EXPECT_EQ(screen.Ymax, 479);
    kit::ClearScreenDirty();
    const _rect r = R(0, 0, 9, 9);
    PaintRect(&r);
    EXPECT_TRUE(kit::ScreenDirty());
    EXPECT_EQ(GetPixel(9, 9), 15) << "the default pen is white";

    // Drawing that changes no pixel leaves the screen as it was presented, so
    // an idle loop that draws off the screen can still wait.
    kit::ClearScreenDirty();
    const _rect off = R(700, 0, 710, 10);
    PaintRect(&off);
    FrameRect(&off);
    MoveTo(-5, -5);
    LineTo(-1, -20);
    SetPixel(640, 0);
    MoveTo(-100, 8);
    DrawString("hidden");
    DrawString("");
    ScrollRect(&off, 0, 5);
    EXPECT_FALSE(kit::ScreenDirty());
    // The flag is cleared before each call, so each must mark the screen by itself. The unary plus
    // turns the lambdas into plain function pointers, giving the braced list a single element
    // type.
    for (auto draw : {+[] { SetPixel(0, 0); }, +[] { MoveTo(-5, 3); LineTo(2, 3); },
                      +[] { MoveTo(0, 20); DrawString("A"); }}) {
        kit::ClearScreenDirty();
        draw();
        EXPECT_TRUE(kit::ScreenDirty());
    }

    // Painting an in-memory bitmap must leave the screen's flag alone, even while a screen exists.
    TestBitmap b(4, 4);
    TestPort p(b);
    kit::ClearScreenDirty();
    PaintRect(&r);
    EXPECT_FALSE(kit::ScreenDirty());
    SetPort(nullptr);
    kit::DestroyScreen();
}

TEST(Ports, CurrentPortAndNullSafety) {
    TestBitmap b(2, 2);
    TestPort p(b);
    _metaPort* got = nullptr;
    GetPort(&got);
    EXPECT_EQ(got, &p.port);
    SetPort(nullptr);
    const _rect r = R(0, 0, 1, 1);
    PaintRect(&r);  // no port: nothing happens
    LineTo(1, 1);
    EXPECT_EQ(GetPixel(0, 0), 0);
    EXPECT_EQ(b.count(0), 4);
    // PortBitmap acts on the current port, so the port has to be set again first. A port without a
    // bitmap must then ignore drawing just as having no port does.
    SetPort(&p.port);
    PortBitmap(nullptr);
    PaintRect(&r);
    EXPECT_EQ(b.count(0), 4);
}

}  // namespace
