#include "editing/touchup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chart/vekfont.h"
#include "model/out_config.h"
#include "support/failing_allocator.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/temp_dir.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"

namespace {

using support::screen_pixel;
using support::script;

// The palette window for colours 2 to 15 (frame at 50, 80): its swatch i
// covers x 52 + 12 i to 62 + 12 i and y 92 to 100 on the screen.
constexpr int kSwatchTop = 92, kSwatchBottom = 100;
int swatch_left(int i) { return 52 + 12 * i; }
int swatch_middle_x(int i) { return swatch_left(i) + 5; }

// Press and release at (x, y); the press is taken, as the main loop takes it.
void press_at(int x, int y) {
    script("click " + std::to_string(x) + " " + std::to_string(y) + "\n");
    support::wait_for_press();
}

uint8_t& pixel(Window& w, int x, int y) { return w.port->portBMap->rowTable[0][y][x]; }

class Touchup : public support::ScreenSession {
protected:
    Window image{};
    Dimensions dims{};

    void SetUp() override {
        ScreenSession::SetUp();
        touchup_color = 0;
    }
    void TearDown() override {
        if (touchup_window) touchup_window->close(touchup_window);
        ScreenSession::TearDown();
    }

    // An image window with its top-left frame corner at (300, 200), showing
    // a box_w x box_h part of its bitmap from (view_x, view_y), the bitmap
    // drawn by paint(x, y).
    void open_image(int bitmap_w, int bitmap_h, const std::function<int(int, int)>& paint, int box_w = 0,
                    int box_h = 0, int view_x = 0, int view_y = 0) {
        image.title = "Image";
        image.left = 300;
        image.top = 200;
        image.flags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;
        image.dims = &dims;
        image.bitmap_width = static_cast<int16_t>(bitmap_w);
        image.bitmap_height = static_cast<int16_t>(bitmap_h);
        image.width = static_cast<int16_t>(box_w ? box_w : bitmap_w);
        image.height = static_cast<int16_t>(box_h ? box_h : bitmap_h);
        ASSERT_EQ(open_window(&image), 0);
        for (int y = 0; y < bitmap_h; ++y)
            for (int x = 0; x < bitmap_w; ++x) pixel(image, x, y) = static_cast<uint8_t>(paint(x, y));
        OffsetRect(&image.viewport, static_cast<int16_t>(view_x), static_cast<int16_t>(view_y));
        image.refresh(&image);
        SetPort(theport);
    }

    std::vector<uint8_t> image_pixels() {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < image.bitmap_height; ++y)
            for (int x = 0; x < image.bitmap_width; ++x) pixels.push_back(pixel(image, x, y));
        return pixels;
    }

    // Presses on the image's pixel (x, y) and touches it up.
    void touch(int x, int y) {
        press_at(image.box.Xmin + x - image.viewport.Xmin, image.box.Ymin + y - image.viewport.Ymin);
        touchup(&image);
    }

    // The screen shows the image's bitmap through its box.
    void expect_screen_shows_image() {
        int wrong = 0;
        for (int y = image.box.Ymin; y <= image.box.Ymax; ++y)
            for (int x = image.box.Xmin; x <= image.box.Xmax; ++x) {
                const int shown = pixel(image, x - image.box.Xmin + image.viewport.Xmin,
                                        y - image.box.Ymin + image.viewport.Ymin);
                if (screen_pixel(x, y) != shown && ++wrong <= 5)
                    ADD_FAILURE() << "screen " << x << "," << y << " is " << screen_pixel(x, y) << ", image "
                                  << shown;
            }
    }
};

// Output-chart-like image: 16 pixels of margin on the left and 7 below, as
// for the numbers, and 3 x 2 squares of 8 x 8 in white with black grid
// lines, the closing lines included.
const Dimensions kChart = {3, 2, 8, 8, 24, 16, 16, 0, 1};
constexpr int kChartWidth = 41, kChartHeight = 24;
int chart_pixel(int x, int y) { return x >= 16 && y <= 16 && ((x - 16) % 8 == 0 || y % 8 == 0) ? 0 : 15; }

TEST_F(Touchup, PaletteShowsTheSwatchesAndAClickOnOneChoosesItsColour) {
    open_touchup_palette(2, 15);
    ASSERT_NE(touchup_window, nullptr);
    EXPECT_STREQ(touchup_window->title, "Palette");
    EXPECT_TRUE(touchup_window->flags & WIN_OPEN);
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 2; }));
    // The colour starts inside the palette's range, marked by a frame in
    // exclusive or with white.
    EXPECT_EQ(touchup_color, 2);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(screen_pixel(swatch_middle_x(i), 96), 2 + i) << i;
    EXPECT_EQ(screen_pixel(swatch_left(0), kSwatchTop), 2 ^ 15);
    EXPECT_EQ(screen_pixel(swatch_left(1), kSwatchBottom), 3);
    EXPECT_EQ(screen_pixel(swatch_left(1) - 1, 96), 15);  // the grid line between swatches

    press_at(swatch_middle_x(3), 96);
    get_touchup_color();
    EXPECT_EQ(touchup_color, 5);
    EXPECT_EQ(Pt.X, swatch_middle_x(3));  // back in screen coordinates
    EXPECT_EQ(screen_pixel(swatch_left(0), kSwatchTop), 2);
    EXPECT_EQ(screen_pixel(swatch_left(3) + 10, kSwatchBottom), 5 ^ 15);
    EXPECT_EQ(screen_pixel(swatch_left(3) + 5, 96), 5);

    // The grid's closing lines and the title bar hold no swatch.
    const std::vector<uint8_t> before = support::screen_pixels();
    const int misses[][2] = {{219, 96}, {swatch_middle_x(3), 101}, {100, 85}};
    for (const auto& p : misses) {
        press_at(p[0], p[1]);
        get_touchup_color();
        EXPECT_EQ(touchup_color, 5) << p[0] << "," << p[1];
    }
    EXPECT_EQ(support::screen_pixels(), before);
}

// The chart colours of a 256-colour display, 2 to 23, are 22 swatches: rows
// of 16, each clickable.
TEST_F(Touchup, MoreThanSixteenColoursTakeRowsOfSixteenSwatches) {
    open_touchup_palette(2, 23);
    ASSERT_NE(touchup_window, nullptr);
    EXPECT_EQ(touchup_window->width, 16 * 12 + 1);
    EXPECT_EQ(touchup_window->height, 2 * 10 + 1 + 12) << "two rows of swatches and the tools' row";
    press_at(swatch_middle_x(5), 96 + 10);
    get_touchup_color();
    EXPECT_EQ(touchup_color, 2 + 16 + 5);
    press_at(swatch_middle_x(15), 96);
    get_touchup_color();
    EXPECT_EQ(touchup_color, 2 + 15);
    press_at(swatch_middle_x(6), 96 + 10);
    get_touchup_color();
    EXPECT_EQ(touchup_color, 2 + 15) << "past the last swatch";
}

TEST_F(Touchup, ClosingThePaletteEndsTouchUp) {
    support::paint_test_pattern();
    const std::vector<uint8_t> before = support::screen_pixels();
    open_touchup_palette(2, 15);
    ASSERT_NE(touchup_window, nullptr);
    touchup_window->close(touchup_window);
    EXPECT_EQ(touchup_window, nullptr);
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(support::screen_pixels(), before);

    dims = {4, 3, 6, 5, 24, 15, 0, 0, 0};
    open_image(24, 15, [](int, int) { return 2; });
    const std::vector<uint8_t> untouched = image_pixels();
    touch(10, 7);
    EXPECT_EQ(image_pixels(), untouched);
}

TEST_F(Touchup, PointerIsARingAroundItsHotSpot) {
    BackColor(7);
    EraseRect(&screenR);
    BackColor(0);
    open_touchup_palette(2, 15);
    support::TempDir dir;
    const std::string shot = dir.file("pointer.png");
    script("move 400 300\nshot " + shot + "\nkey q\n");
    do get_event_pt();
    while (evnt.eventChar != 'q');
    support::RgbImage image;
    ASSERT_TRUE(support::ReadPng(shot, image));

    // A black ring with a white ring inside it and the hot spot in the
    // hole, on the grey screen.
    const char* const drawn[] = {
        ".........",
        "..BBBBB..",
        ".BBWWWBB.",
        ".BWW.WWB.",
        ".BW...WB.",
        ".BWW.WWB.",
        ".BBWWWBB.",
        "..BBBBB..",
        ".........",
    };
    const support::Rgb grey{0xA8, 0xA8, 0xA8}, black{0, 0, 0}, white{255, 255, 255};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const char want = drawn[r][c];
            const support::Rgb expected = want == 'B' ? black : want == 'W' ? white : grey;
            EXPECT_EQ(image.at(400 - 4 + c, 300 - 4 + r), expected) << "row " << r << " column " << c;
        }
}

TEST_F(Touchup, NoRoomForThePaletteIsReported) {
    support::TempDir dir;
    const std::string failed = dir.file("failed.png"), expected = dir.file("expected.png");
    script("move 5 5\n");
    get_event_pt();
    {
        // The screen under the palette's frame cannot be saved: that shortage
        // is reported first, then the palette's own message.
        const _rect frame = {50, 80, 220, 114};
        FailingAllocator memory(-1, static_cast<size_t>(ImageSize(&frame)));
        script("click 5 5\nshot " + failed + "\nclick 5 5\n");
        open_touchup_palette(2, 15);
        EXPECT_EQ(memory.live(), 0u);
    }
    EXPECT_EQ(touchup_window, nullptr);
    EXPECT_TRUE(FirstWindow.next == &FirstWindow);

    script("shot " + expected + "\nclick 5 5\n");
    show_err("Can't open the touchup window");
    support::RgbImage shown, wanted;
    ASSERT_TRUE(support::ReadPng(failed, shown));
    ASSERT_TRUE(support::ReadPng(expected, wanted));
    EXPECT_TRUE(shown.pixels == wanted.pixels);
}

struct StitchCase {
    const char* name;
    Dimensions dims;
    int bitmap_w, bitmap_h;
    int (*paint)(int x, int y);
    int box_w, box_h, view_x, view_y;  // 0: the whole bitmap shown
    int x, y;                          // the pixel touched
    _rect painted;                     // what turns into the touch-up colour
};

TEST_F(Touchup, APressPaintsTheStitchUnderItInTheImageAndOnTheScreen) {
    const StitchCase cases[] = {
        // Gridded source, one colour per 6 x 5 stitch: the whole square.
        {"source", {4, 3, 6, 5, 24, 15, 0, 0, 0}, 24, 15, [](int, int) { return 2; }, 0, 0, 0, 0,
         13, 7, {12, 5, 17, 9}},
        {"source scrolled", {4, 3, 6, 5, 24, 15, 0, 0, 0}, 24, 15, [](int, int) { return 2; }, 12, 10, 6, 5,
         13, 7, {12, 5, 17, 9}},
        // Chart: only the inside of the square's grid lines.
        {"chart", kChart, kChartWidth, kChartHeight, chart_pixel, 0, 0, 0, 0, 26, 9, {25, 9, 31, 15}},
        {"chart corner", kChart, kChartWidth, kChartHeight, chart_pixel, 0, 0, 0, 0, 39, 15, {33, 9, 39, 15}},
    };
    open_touchup_palette(2, 15);
    touchup_color = 7;
    for (const StitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        dims = c.dims;
        open_image(c.bitmap_w, c.bitmap_h, c.paint, c.box_w, c.box_h, c.view_x, c.view_y);
        touch(c.x, c.y);
        for (int y = 0; y < c.bitmap_h; ++y)
            for (int x = 0; x < c.bitmap_w; ++x) {
                const bool inside = x >= c.painted.Xmin && x <= c.painted.Xmax && y >= c.painted.Ymin &&
                                    y <= c.painted.Ymax;
                ASSERT_EQ(pixel(image, x, y), inside ? 7 : c.paint(x, y)) << x << "," << y;
            }
        expect_screen_shows_image();
        close_window(&image);
    }
}

TEST_F(Touchup, PressesOutsideTheStitchesChangeNothing) {
    open_touchup_palette(2, 15);
    touchup_color = 7;
    dims = kChart;
    open_image(kChartWidth, kChartHeight, chart_pixel);
    const std::vector<uint8_t> before = image_pixels(), screen = support::screen_pixels();
    const _point misses[] = {
        {40, 5},   // the closing grid line on the right: px = width
        {20, 16},  // the closing grid line at the bottom: py = height
        {10, 5},   // the margin left of the chart
    };
    for (const _point& p : misses) {
        touch(p.X, p.Y);
        EXPECT_EQ(image_pixels(), before) << p.X << "," << p.Y;
    }
    image.dims = nullptr;
    touch(20, 5);
    EXPECT_EQ(image_pixels(), before);
    EXPECT_EQ(support::screen_pixels(), screen);
}

TEST_F(Touchup, StitchUnderAnotherWindowShowsWhenItsWindowIsRedrawn) {
    open_touchup_palette(2, 15);
    touchup_color = 7;
    dims = {4, 3, 6, 5, 24, 15, 0, 0, 0};
    open_image(24, 15, [](int, int) { return 2; });
    // A window over the image's right part; the stitch at x 12 to 17 is
    // partly under it.
    Window cover{};
    cover.title = "Cover";
    cover.left = static_cast<int16_t>(image.box.Xmin + 15);
    cover.top = 150;
    cover.width = 100;
    cover.height = 100;
    cover.flags = WIN_OWN_PORT;
    ASSERT_EQ(open_window(&cover), 0);
    SetPort(theport);
    const std::vector<uint8_t> screen = support::screen_pixels();

    touch(13, 7);
    EXPECT_EQ(pixel(image, 13, 7), 7);
    EXPECT_EQ(pixel(image, 17, 9), 7);
    EXPECT_EQ(support::screen_pixels(), screen);

    close_window(&cover);
    image.refresh(&image);
    expect_screen_shows_image();
    EXPECT_EQ(screen_pixel(image.box.Xmin + 12, image.box.Ymin + 5), 7);
}

// How the touched chart square comes out.
enum class Square { Light, Plain, WhiteGlyph, BlackGlyph };

struct RedrawCase {
    const char* name;
    uint8_t color_on, symbols, numeric, fill_colors, dark;
    Square expected;
};

class OutputRedraw : public Touchup {
protected:
    void SetUp() override {
        Touchup::SetUp();
        ASSERT_EQ(image_to_bitmap(&numbers_image, &numbers_font), 0);
        ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
    }
    void TearDown() override {
        free_localbits(&numbers_font.bitmap);
        free_localbits(&symbols_font.bitmap);
        Touchup::TearDown();
    }
};

TEST_F(OutputRedraw, TouchedChartSquareGetsTheColourAndItsGlyphAsTheChartDrawsThem) {
    const RedrawCase cases[] = {
        {"colour off", 0, 1, 0, 1, 1, Square::Light},
        {"no symbols", 1, 0, 0, 1, 1, Square::Plain},
        {"dark filled", 1, 1, 0, 1, 1, Square::WhiteGlyph},
        {"dark unfilled", 1, 1, 0, 0, 1, Square::BlackGlyph},
        {"light filled", 1, 1, 0, 1, 0, Square::BlackGlyph},
        {"digits", 1, 1, 1, 1, 1, Square::WhiteGlyph},
    };
    open_touchup_palette(2, 15);
    touchup_color = 5;  // kept colour 3
    const int kept = 3, symbol = 7;
    symbol_map[kept] = symbol;
    output = kChart;
    dims = kChart;
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        out_config.color_on[kept] = c.color_on;
        out_config.symbols = c.symbols;
        out_config.numeric = c.numeric;
        out_config.fill_colors = c.fill_colors;
        colormap.intensity[touchup_color] = c.dark;
        // Placement as the chart renderer sets it for 8 x 8 squares.
        symbol_font = c.numeric ? &numbers_font : &symbols_font;
        fontoff_x = static_cast<int16_t>((8 - symbol_font->glyph_w) / 2 + 1);
        fontoff_y = static_cast<int16_t>((8 - symbol_font->glyph_h) / 2);
        const int glyph = c.numeric ? kept : symbol;
        image.touchup_redraw = output_touchup_redraw;
        open_image(kChartWidth, kChartHeight, chart_pixel);

        touch(28, 12);  // square (1, 1), inside (25, 9) to (31, 15)
        // The chart square starts on its grid line at (24, 8).
        const int glyph_left = 24 + fontoff_x, glyph_bottom = 15 - fontoff_y;
        const int w = symbol_font->glyph_w, h = symbol_font->glyph_h;
        int ink = 0;
        for (int y = 9; y <= 15; ++y)
            for (int x = 25; x <= 31; ++x) {
                const int gx = x - glyph_left, gy = y - (glyph_bottom - h + 1);
                const bool inked = c.expected >= Square::WhiteGlyph && gx >= 0 && gx < w && gy >= 0 && gy < h &&
                                   symbol_font->bitmap->rowTable[0][gy][glyph * w + gx] == 15;
                ink += inked;
                int wanted = c.expected == Square::Light ? lightColor : 5;
                if (inked) wanted = c.expected == Square::WhiteGlyph ? 15 : 0;
                ASSERT_EQ(pixel(image, x, y), wanted) << x << "," << y;
            }
        EXPECT_EQ(ink > 0, c.expected >= Square::WhiteGlyph);
        EXPECT_EQ(pixel(image, 24, 12), 0);  // the grid line stays
        expect_screen_shows_image();
        close_window(&image);
    }
}

}  // namespace
