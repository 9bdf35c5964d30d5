#include "gridding/import_processing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "gridding/thread_colors.h"
#include "model/out_config.h"
#include "support/shown_messages.h"
#include "support/failing_allocator.h"
#include "support/png_reader.h"
#include "support/screen_session.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"

namespace {

using support::script;

bool operator==(const Dimensions& a, const Dimensions& b) {
    return a.stitches_x == b.stitches_x && a.stitches_y == b.stitches_y && a.stitch_size_x == b.stitch_size_x &&
           a.stitch_size_y == b.stitch_size_y && a.width == b.width && a.height == b.height &&
           a.origin_x == b.origin_x && a.origin_y == b.origin_y && a.grid_lines == b.grid_lines;
}

uint8_t& pixel(Window& w, int x, int y) { return w.port->portBMap->rowTable[0][y][x]; }
uint8_t& source_pixel(int x, int y) { return pixel(windowarray[kSourceWindow], x, y); }

class ImportProcessing : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        std::copy(std::begin(default_palette), std::end(default_palette), output_palette);
        std::fill(std::begin(out_config.color_on), std::end(out_config.color_on), 1);
        keep_colors(kMaxKeptColors);
    }

    // Colour index c has rank c and becomes kept colour c, for the first 20.
    static void keep_colors(int count) {
        colormap = ColorMap{};
        colormap.count = static_cast<uint8_t>(count);
        for (int c = 0; c < kRanks; ++c) colormap.rank[c] = static_cast<uint8_t>(c);
        for (int r = 0; r < kMaxKeptColors; ++r) colormap.map[r] = static_cast<int16_t>(r);
    }

    // The import window holds a w x h picture drawn by paint(x, y); import
    // describes it with the given stitches and stitch size.
    static void open_import(int w, int h, const std::function<int(int, int)>& paint, int stitches_x,
                            int stitches_y, int size_x, int size_y) {
        Window& window = windowarray[kImportWindow];
        window.width = window.bitmap_width = static_cast<int16_t>(w);
        window.height = window.bitmap_height = static_cast<int16_t>(h);
        ASSERT_EQ(open_window(&window), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixel(window, x, y) = static_cast<uint8_t>(paint(x, y));
        import = {static_cast<int16_t>(stitches_x), static_cast<int16_t>(stitches_y), static_cast<int16_t>(size_x),
                  static_cast<int16_t>(size_y), static_cast<int16_t>(w), static_cast<int16_t>(h), 0, 0, 0};
    }

    // Every pixel of the gridded source is expected(x, y) + 2.
    static void expect_source(const std::function<int(int, int)>& kept) {
        int wrong = 0;
        for (int y = 0; y < reduced.height; ++y)
            for (int x = 0; x < reduced.width; ++x)
                if (source_pixel(x, y) != kept_color_index(kept(x, y)) && ++wrong <= 5)
                    ADD_FAILURE() << "source " << x << "," << y << " is " << int{source_pixel(x, y)} << ", expected "
                                  << kept_color_index(kept(x, y));
    }

    // The progress line left on the screen.
    static std::string column_line() {
        const Window& usage = windowarray[kUsageWindow];
        return support::read_text(support::screen_ink(15), usage.left, usage.top + 10, 10);
    }
};

TEST_F(ImportProcessing, EveryStitchOfA100By60PictureTakesTheMajorityColourOfItsBlock) {
    // Blocks of 10 x 10 in 12 colours, each with a stripe of 3 pixels of the next colour.
    auto majority = [](int bx, int by) { return (bx + 3 * by) % 12; };
    open_import(
        100, 60,
        [&](int x, int y) { return (majority(x / 10, y / 10) + (y % 10 == 4 && x % 10 < 3)) % 12; }, 10, 6, 10,
        10);
    ASSERT_EQ(make_gridded_source(), 0);

    const Dimensions expected = {10, 6, 10, 10, 100, 60, 0, 0, 0};
    EXPECT_TRUE(reduced == expected);
    Window& source = windowarray[kSourceWindow];
    EXPECT_TRUE(source.flags & WIN_OPEN);
    EXPECT_EQ(source.bitmap_width, 100);
    EXPECT_EQ(source.bitmap_height, 60);
    expect_source([&](int x, int y) { return majority(x / 10, y / 10); });
    int32_t expected_counts[kMaxKeptColors] = {};
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 10; ++bx) ++expected_counts[majority(bx, by)];
    EXPECT_TRUE(std::equal(std::begin(usage_counts), std::end(usage_counts), std::begin(expected_counts)));

    // The screen shows the gridded source, the arrow pointer is back, and the
    // progress line names the picture column of the last stitch column.
    for (int y = source.box.Ymin; y <= source.box.Ymax; ++y)
        for (int x = source.box.Xmin; x <= source.box.Xmax; ++x)
            ASSERT_EQ(support::screen_pixel(x, y), source_pixel(x - source.box.Xmin, y - source.box.Ymin));
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(column_line(), "Column  90");
}

TEST_F(ImportProcessing, ThirtyStitchesAcrossAHundredPixelsSpreadTheRemainderOverTheRow) {
    // Stitch i samples the columns from 100 i / 30 (0, 3, 6, 10, 13, ...): its
    // first pixel is colour 10 and the next two its own colour; the columns
    // left between (9, 19, ...) are colour 10 as well, so that sampling from
    // 3 i would take 10 from the fourth stitch on.
    auto own = [](int i) { return 3 + i % 5; };
    open_import(
        100, 2,
        [&](int x, int) {
            for (int i = 0; i < 30; ++i) {
                const int x0 = 100 * i / 30;
                if (x == x0 + 1 || x == x0 + 2) return own(i);
            }
            return 10;
        },
        30, 1, 3, 2);
    ASSERT_EQ(make_gridded_source(), 0);
    EXPECT_EQ(reduced.stitch_size_x, 3);
    EXPECT_EQ(reduced.width, 90);
    EXPECT_EQ(reduced.height, 2);
    expect_source([&](int x, int) { return own(x / 3); });
    EXPECT_EQ(column_line(), "Column  96");
}

TEST_F(ImportProcessing, ATieGoesToTheLowerIndexAndColoursBeyondRank19BecomeKeptColour0) {
    // Stitch 0: five pixels of index 4 first, then five of index 2. Stitch 1:
    // index 30 at rank 25, whose map entry is 0 as for every rank past 19.
    colormap.rank[30] = 25;
    open_import(
        20, 1, [](int x, int) { return x < 5 ? 4 : x < 10 ? 2 : x < 16 ? 30 : 3; }, 2, 1, 10, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    expect_source([](int x, int) { return x < 10 ? 2 : 0; });
    EXPECT_EQ(usage_counts[2], 1);
    EXPECT_EQ(usage_counts[0], 1);
    EXPECT_EQ(usage_counts[4], 0);
}

// Where the stitches divide the picture, blocks wider than their spacing
// overlap and the last ones are cut by the picture's edge, as they always
// were; there are more stitch columns than are counted at once. Every stitch
// takes the most frequent index of its own block, counted here pixel by pixel.
TEST_F(ImportProcessing, OverlappingAndCutBlocksOfManyColumnsEachTakeTheirOwnMajority) {
    constexpr int kWidth = 140, kHeight = 25, kAcross = 70, kDown = 5, kSizeX = 4, kSizeY = 6;
    auto paint = [](int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) % 12; };
    open_import(kWidth, kHeight, paint, kAcross, kDown, kSizeX, kSizeY);
    ASSERT_EQ(make_gridded_source(), 0);
    auto majority = [&](int i, int j) {
        const int x0 = kWidth * i / kAcross, y0 = kHeight * j / kDown;
        int counts[12] = {};
        for (int x = x0; x < std::min(x0 + kSizeX, kWidth); ++x)
            for (int y = y0; y < std::min(y0 + kSizeY, kHeight); ++y) ++counts[paint(x, y)];
        return static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    };
    const int sx = kWidth / kAcross, sy = kHeight / kDown;
    expect_source([&](int x, int y) { return majority(x / sx, y / sy); });
}

// Where they do not divide it, each stitch covers its equal share of the
// whole picture (150 / 70 by 23 / 5 pixels) whatever the sampled block, and
// a pixel its edge cuts counts by the part inside; here the shares are
// measured pixel by pixel in units of 1 / 70 and 1 / 5 pixel.
TEST_F(ImportProcessing, StitchesThatDoNotDivideThePictureTakeTheMajorityOfTheirEqualShare) {
    constexpr int kWidth = 150, kHeight = 23, kAcross = 70, kDown = 5;
    auto paint = [](int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) % 12; };
    open_import(kWidth, kHeight, paint, kAcross, kDown, 4, 6);
    ASSERT_EQ(make_gridded_source(), 0);
    auto inside = [](int x, int size, int n, int i) {
        return std::max(0, std::min((x + 1) * n, (i + 1) * size) - std::max(x * n, i * size));
    };
    auto majority = [&](int i, int j) {
        long weights[12] = {};
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kHeight; ++y)
                weights[paint(x, y)] += long{inside(x, kWidth, kAcross, i)} * inside(y, kHeight, kDown, j);
        return static_cast<int>(std::max_element(std::begin(weights), std::end(weights)) - std::begin(weights));
    };
    const int sx = kWidth / kAcross, sy = kHeight / kDown;
    expect_source([&](int x, int y) { return majority(x / sx, y / sy); });
}

TEST_F(ImportProcessing, StitchesOfOnePixelCopyOnePixelPerStitch) {
    // Kept colours 0 to 11: their indices 2 to 13 are all a 16-colour display has.
    auto colour = [](int x, int y) { return (3 * x + y) % 12; };
    // After No Grid: a stitch for every pixel.
    open_import(7, 5, colour, 7, 5, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    EXPECT_EQ(reduced.width, 7);
    EXPECT_EQ(reduced.height, 5);
    expect_source(colour);

    // Fewer stitches than pixels with a sampled block of one pixel: each
    // stitch reads the pixel where it starts and is painted whole, 2 x 1.
    windowarray[kImportWindow].close(&windowarray[kImportWindow]);
    open_import(7, 5, colour, 3, 5, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    EXPECT_EQ(reduced.stitch_size_x, 2);
    EXPECT_EQ(reduced.width, 6);
    expect_source([&](int x, int y) { return colour(7 * (x / 2) / 3, y); });
}

TEST_F(ImportProcessing, WithoutKeptColoursOrWithMoreStitchesThanPixelsNothingChanges) {
    // The gridded source of an earlier run stays as it was.
    Window& source = windowarray[kSourceWindow];
    source.width = source.bitmap_width = source.height = source.bitmap_height = 4;
    ASSERT_EQ(open_window(&source), 0);
    source_pixel(1, 1) = 9;
    const Dimensions before = {2, 2, 2, 2, 4, 4, 0, 0, 0};
    std::fill(std::begin(usage_counts), std::end(usage_counts), 77);

    struct Case {
        int kept, stitches_x, stitches_y;
        const char* message;
    };
    const Case cases[] = {
        {0, 10, 6, "No kept colors! Nothing to process."},
        {6, 101, 6, "Import image is too small for grid size"},
        {6, 10, 61, "Import image is too small for grid size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        reduced = before;
        keep_colors(c.kept);
        open_import(100, 60, [](int, int) { return 3; }, c.stitches_x, c.stitches_y, 1, 1);
        support::ShownMessages messages;
        EXPECT_EQ(make_gridded_source(), 1);
        EXPECT_EQ(messages.shown(), std::string(c.message) + "\n");
        EXPECT_TRUE(reduced == before);
        EXPECT_EQ(usage_counts[0], 77);
        EXPECT_TRUE(source.flags & WIN_OPEN);
        EXPECT_EQ(source_pixel(1, 1), 9);
    }
}

TEST_F(ImportProcessing, AGriddedSourceWindowThatCannotOpenStopsTheRunWithTheArrowPointer) {
    open_import(10, 10, [](int, int) { return 3; }, 5, 5, 2, 2);
    set_pointer(3);
    support::ShownMessages messages;
    FailingAllocator failing(0);  // the window's list node
    EXPECT_EQ(make_gridded_source(), 1);
    EXPECT_NE(messages.shown().find("No memory for"), std::string::npos);
    EXPECT_FALSE(windowarray[kSourceWindow].flags & WIN_OPEN);
    EXPECT_TRUE(std::all_of(std::begin(cursormap), std::end(cursormap), [](int16_t s) { return s == 0; }));
}

// The usage report as the user sees it: a screenshot taken while it waits,
// read in the system font.
class UsageReport : public ImportProcessing {
protected:
    support::TempDir dir;
    support::RgbImage shot;

    // Script lines that take the screenshot, the pointer out of the way.
    std::string take_shot() const { return "move 300 400\nshot " + dir.file("report.png") + "\nwait 5\n"; }
    // Script lines that click the report's close box.
    static std::string click_close_box(int width) {
        const int left = screenR.Xmax - width, top = windowarray[kUsageWindow].top;
        return "click " + std::to_string(left + 5) + " " + std::to_string(top + 5) + "\n";
    }
    void read_png() { read_png_named("report.png"); }
    void read_png_named(const std::string& name) { ASSERT_TRUE(support::ReadPng(dir.file(name), shot)); }
    // Text in the report's content box, at window coordinates.
    std::string text(int x, int baseline, int chars) const {
        const Window& usage = windowarray[kUsageWindow];
        const int left = usage.left + 1, top = usage.top + kTitleHeight;
        const support::Ink white = [this](int px, int py) { return shot.at(px, py) == support::Rgb{255, 255, 255}; };
        return support::read_text(white, left + x, top + baseline, chars);
    }
    // The text of entry k in a report of one column.
    std::string entry(int k) const { return text(26, 15 + 14 * k, 10); }
};

TEST_F(UsageReport, ShowsEachKeptColoursShareAndWaitsForItsCloseBox) {
    // Three stitches: two of kept colour 0, one of kept colour 1, none of 2.
    keep_colors(3);
    open_import(3, 1, [](int x, int) { return x < 2 ? 0 : 1; }, 3, 1, 1, 1);
    // A press elsewhere in the report and a right press on the close box are
    // ignored: the report is still up for the screenshot.
    script("click 560 40\nwait 5\nmove 506 17\npress right\nwait 5\nrelease right\nwait 5\n" + take_shot() +
           click_close_box(138));
    ASSERT_EQ(do_import(), 0);
    read_png();

    EXPECT_EQ(entry(0), " 68%     2");
    EXPECT_EQ(entry(1), " 35%     1");
    EXPECT_EQ(entry(2), "  1%     0");
    const Window& usage = windowarray[kUsageWindow];
    EXPECT_EQ(usage.left, screenR.Xmax - 138);
    const int bottom = 3 * 15 + 20 - 1;
    EXPECT_EQ(text(1, bottom - (cY + 1), 17), "Close this window");
    EXPECT_EQ(text(1, bottom - 1, 11), "to continue");
    // The swatches in their colours.
    const int left = usage.left + 1, top = usage.top + kTitleHeight;
    for (int k = 0; k < 3; ++k) {
        const _palData& c = output_palette[kept_color_index(k)];
        EXPECT_EQ(shot.at(left + 13, top + 11 + 14 * k),
                  (support::Rgb{uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)}))
            << k;
    }

    EXPECT_FALSE(usage.flags & WIN_OPEN);
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(out_config.color_on[k], k < 3) << k;
}

TEST_F(UsageReport, FourteenKeptColoursFillTwoColumns) {
    keep_colors(14);
    open_import(14, 1, [](int x, int) { return x; }, 14, 1, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    script(take_shot() + click_close_box(224));
    ASSERT_EQ(show_usage_report(true), 0);
    read_png();

    EXPECT_EQ(windowarray[kUsageWindow].left, screenR.Xmax - 224);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(entry(k), "  7%     1") << k;
    for (int k = 10; k < 14; ++k) EXPECT_EQ(text(112 + 18 + 5, 15 + 14 * (k - 10), 10), "  7%     1") << k;
    const int bottom = 10 * 15 + 20 - 1;
    EXPECT_EQ(text(1, bottom - 1, 11), "to continue");
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(out_config.color_on[k], k < 14) << k;
}

TEST_F(UsageReport, TheThreadKeyNamesEachKeptColoursThreadOfTheNextMaker) {
    struct MakerSetting {
        ~MakerSetting() { thread_maker = ThreadMaker::none; }
    } reset;
    thread_maker = ThreadMaker::dmc;
    keep_colors(3);
    open_import(3, 1, [](int x, int) { return x < 2 ? 0 : 1; }, 3, 1, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    auto shot_as = [this](const std::string& name) {
        return "move 300 400\nshot " + dir.file(name) + "\nwait 5\n";
    };
    // DMC, then Anchor, then on through Madeira to none.
    script(shot_as("dmc.png") + "key t\nwait 5\n" + shot_as("anchor.png") + "key T\nwait 5\nkey t\nwait 5\n" +
           shot_as("none.png") + click_close_box(138));
    ASSERT_EQ(show_usage_report(true), 0);

    // The report of a given width, its text at window coordinates.
    auto text_in = [](const support::RgbImage& image, int width, int x, int baseline, int chars) {
        const int left = screenR.Xmax - width + 1, top = windowarray[kUsageWindow].top + kTitleHeight;
        const support::Ink white = [&](int px, int py) { return image.at(px, py) == support::Rgb{255, 255, 255}; };
        return support::read_text(white, left + x, top + baseline, chars);
    };
    const char* shares[] = {" 68%     2", " 35%     1", "  1%     0"};
    for (const auto& [file, maker, title] : {std::tuple{"dmc.png", ThreadMaker::dmc, "DMC"},
                                             std::tuple{"anchor.png", ThreadMaker::anchor, "Anchor"}}) {
        SCOPED_TRACE(file);
        support::RgbImage image;
        ASSERT_TRUE(support::ReadPng(dir.file(file), image));
        const std::vector<Thread> threads = load_threads(maker, nullptr);
        // Columns of 21 characters; the closing words a line lower.
        const int width = 21 * cX, bottom = 3 * 15 + 20 + cY + 1 - 1;
        for (int k = 0; k < 3; ++k) {
            const _palData& c = output_palette[kept_color_index(k)];
            const std::string number =
                nearest_thread(threads, uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8))
                    .thread->number;
            const std::string entry = std::string(shares[k]) + " " + number;
            EXPECT_EQ(text_in(image, width, 26, 15 + 14 * k, static_cast<int>(entry.size()) + 1), entry + " ") << k;
        }
        const std::string line = std::string("Threads: ") + title;
        EXPECT_EQ(text_in(image, width, 1, bottom - 2 * (cY + 1), static_cast<int>(line.size())), line);
        EXPECT_EQ(text_in(image, width, 1, bottom - (cY + 1), 17), "Close this window");
        EXPECT_EQ(text_in(image, width, 1, bottom - 1, 11), "to continue");
    }
    // Back to none: the report as it always was.
    read_png_named("none.png");
    EXPECT_EQ(thread_maker, ThreadMaker::none);
    EXPECT_EQ(windowarray[kUsageWindow].left, screenR.Xmax - 138);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(text(26, 15 + 14 * k, 11), std::string(shares[k]) + " ") << k;
    EXPECT_EQ(text(1, 3 * 15 + 20 - 1 - (cY + 1), 17), "Close this window");
    EXPECT_FALSE(windowarray[kUsageWindow].flags & WIN_OPEN);
}

TEST_F(UsageReport, AMakerWhoseThreadsCannotBeReadIsShownAndLeftForNone) {
    struct Setting {
        std::string directory = thread_scheme_directory;
        ~Setting() {
            thread_scheme_directory = directory;
            thread_maker = ThreadMaker::none;
        }
    } reset;
    thread_scheme_directory = dir.path().string();
    thread_maker = ThreadMaker::madeira;
    keep_colors(2);
    open_import(2, 1, [](int x, int) { return x; }, 2, 1, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    support::ShownMessages messages;
    ASSERT_EQ(show_usage_report(false), 0);
    const std::string shown = messages.shown();
    EXPECT_NE(shown.find("cannot read the thread colours " + dir.file("madeira.xml")), std::string::npos) << shown;
    EXPECT_EQ(thread_maker, ThreadMaker::none);
    EXPECT_EQ(windowarray[kUsageWindow].left, screenR.Xmax - 138) << "the report without threads";
}

TEST_F(UsageReport, WithoutWaitingTheReportClosesAtOnceAndThatWithoutAWindowTouchesNoFlags) {
    keep_colors(4);
    open_import(4, 4, [](int x, int) { return x; }, 4, 4, 1, 1);
    ASSERT_EQ(make_gridded_source(), 0);
    const std::vector<uint8_t> screen = support::screen_pixels();

    // Nothing scripted: waiting here would end the test program.
    ASSERT_EQ(show_usage_report(false), 0);
    EXPECT_FALSE(windowarray[kUsageWindow].flags & WIN_OPEN);
    EXPECT_TRUE(support::screen_pixels() == screen) << "the screen under the report is back";
    for (int k = 0; k < kMaxKeptColors; ++k) EXPECT_EQ(out_config.color_on[k], k < 4) << k;

    std::fill(std::begin(out_config.color_on), std::end(out_config.color_on), 1);
    support::ShownMessages messages;
    FailingAllocator failing(0);  // the screen under the report
    EXPECT_EQ(show_usage_report(false), 1);
    EXPECT_NE(messages.shown().find("No memory for window save area"), std::string::npos);
    EXPECT_TRUE(std::all_of(std::begin(out_config.color_on), std::end(out_config.color_on),
                            [](uint8_t on) { return on == 1; }));
}

TEST(UsagePercent, RoundsUpFromHalfAPercentAndDropsTheRest) {
    EXPECT_EQ(usage_percent(1, 3), 35);
    EXPECT_EQ(usage_percent(2, 3), 68);
    EXPECT_EQ(usage_percent(0, 3), 1);
    EXPECT_EQ(usage_percent(7, 7), 100);
    // Counts of pictures with tens of millions of stitches.
    EXPECT_EQ(usage_percent(30000000, 40000000), 75);
    EXPECT_EQ(usage_percent(5, 0), 0);
}

}  // namespace
