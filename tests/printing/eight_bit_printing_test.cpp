// Printing on the 256-colour display: a window's pixels of any of the 256
// indices print in their own colours, those of the kept colours past the
// chart's fixed greys included.
#include <cstdlib>

#include "print_session.h"

namespace {

using namespace print_test;

const TestPrinter kPdf{"Test PDF", "pdf"};

class EightBitPrintingTest : public PrintTest {
protected:
    static void SetUpTestSuite() { setenv("METAPARM", "-e:8;", 1); }
};

TEST_F(EightBitPrintingTest, AWindowPrintsWithEveryIndexOfItsPalette) {
    ASSERT_EQ(thebitmap->pixBits, 8);
    const support::Rgb colours[] = {{200, 0, 0}, {0, 160, 0}, {0, 0, 220}};
    const int indices[] = {kept_color_index(12), kept_color_index(19), 200};
    for (int i = 0; i < 3; ++i)
        output_palette[indices[i]] = {uint16_t(colours[i].r * 257), uint16_t(colours[i].g * 257),
                                      uint16_t(colours[i].b * 257)};
    Window& w = windowarray[kOutputWindow];
    w.width = w.bitmap_width = 30;
    w.height = w.bitmap_height = 10;
    ASSERT_EQ(open_window(&w), 0);
    _bitmap* b = w.port->portBMap;
    b->pixResX = b->pixResY = 100;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) b->rowTable[0][y][x] = uint8_t(indices[x / 10]);

    write_table({kPdf}, 1);
    script(connection(1, 0));
    print_window(&w);
    ASSERT_EQ(result, 0) << shown();
    const support::RgbImage page = pdf_page_image(printed(kPdf, "lpt1"), 1, 100);
    for (const support::Rgb& c : colours) EXPECT_EQ(count_colour(page, c), 10 * 10);
}

}  // namespace
