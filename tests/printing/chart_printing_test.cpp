// Printing ports as the user does it, through the printer kit into PDF files
// read back with poppler: the questions asked once, the choice of printer
// when the table has none, page strips with the title under the last page of
// each column, Esc during a print, the kit's errors, the Print menu's window
// commands and the symbol map.

#include "chart/symbol_selection.h"
#include "chart/vekfont.h"
#include "print_session.h"
#include "support/png_reader.h"
#include "support/printed_files.h"
#include "support/screen_text.h"
#include "support/failing_allocator.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

const TestPrinter kPdf{"Test PDF", "pdf"};
const TestPrinter kA4{"Test A4", "a4", "pdf", "A4", "10mm"};
constexpr support::Rgb kPageColours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

class ChartPrintingTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        std::copy(std::begin(default_palette), std::end(default_palette), palette_);
        for (int i = 0; i < 4; ++i) {
            const support::Rgb c = kPageColours[i];
            palette_[2 + i] = {uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257)};
        }
    }
    // A one-page image in colour 2.
    _metaPort* small_image() { return image_port(60, 40, [](int, int) { return 2; }); }
    uint8_t print(_metaPort* port, const char* title = "Chart title") {
        return print_port(port, title, 1, palette_, 16);
    }

    _palData palette_[16];
};

TEST_F(ChartPrintingTest, ACurrentPrinterGoesStraightToTheQuestionsAskedOnce) {
    write_table({kPdf}, 1);
    _metaPort* port = small_image();
    const struct {
        int how, port;
        const char* output;
    } cases[] = {{1, 0, "lpt1"}, {1, 1, "lpt2"}, {0, 1, "network"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        connection_answer = port_answer = -1;
        script(connection(c.how, c.port));
        ASSERT_EQ(print(port), 0);
        const std::string pdf = printed(kPdf, c.output);
        EXPECT_EQ(shown(), written_note(pdf));
        ASSERT_TRUE(fs::exists(pdf));
        EXPECT_EQ(pdf_pages(pdf), 1);
        const std::string text = pdf_page_text(pdf, 1);
        EXPECT_NE(text.find("Chart title"), std::string::npos) << text;
        EXPECT_TRUE(support::printed::has_date_line(text)) << text;
        fs::remove(pdf);
    }
    // Nothing is scripted: a question now would never be answered.
    ASSERT_EQ(print_port(port, "Again", 0, palette_, 16), 0);
    const std::string text = pdf_page_text(printed(kPdf, "network"), 1);
    EXPECT_NE(text.find("Again"), std::string::npos);
    EXPECT_FALSE(support::printed::has_date_line(text)) << "no date asked for";
    EXPECT_EQ(shown(), written_note(printed(kPdf, "network")));
}

TEST_F(ChartPrintingTest, ATableWithoutACurrentPrinterOpensTheRequesterAndTheListFirst) {
    const std::string table = write_table({kA4, kPdf}, 0);
    script("key enter\n" + list_line(2, 15) + connection(1, 0));
    ASSERT_EQ(print(small_image()), 0) << shown();
    EXPECT_TRUE(fs::exists(printed(kPdf, "lpt1")));
    EXPECT_FALSE(fs::exists(printed(kA4, "lpt1")));
    EXPECT_EQ(pdt_pcur(), 2);
    EXPECT_EQ(shown(), written_note(printed(kPdf, "lpt1")));
}

// Pages are strips of the printable size in image pixels, column by column;
// every pixel lands on exactly one page, and the title under the last page
// of each column.
TEST_F(ChartPrintingTest, TwoStripsHighPrintsTheTitleUnderTheSecondPageOfEachColumn) {
    write_table({kPdf}, 1);
    ASSERT_EQ(pr_select(1), 0);
    const int pw = pqry_width(2), ph = pqry_height(2);  // at 100 dpi, as the image
    // The second strip leaves room for the title and the date below it.
    const int w = pw + pw / 2, h = ph + ph / 3;
    // Colour 2 + page - 1 on each page's part.
    _metaPort* port = image_port(w, h, [&](int x, int y) { return 2 + (x >= pw) * 2 + (y >= ph); });
    script(connection(1, 0));
    ASSERT_EQ(print(port, "Two strips"), 0) << shown();

    const std::string pdf = printed(kPdf, "lpt1");
    ASSERT_EQ(pdf_pages(pdf), 4);
    const int widths[] = {pw, pw, w - pw, w - pw}, heights[] = {ph, h - ph, ph, h - ph};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const std::string text = pdf_page_text(pdf, page);
        const bool last_of_column = page % 2 == 0;
        EXPECT_EQ(text.find("Two strips") != std::string::npos, last_of_column) << text;
        EXPECT_EQ(support::printed::has_date_line(text), last_of_column) << text;
        const support::RgbImage image = pdf_page_image(pdf, page, 100);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(count_colour(image, kPageColours[i]), i == page - 1 ? widths[i] * heights[i] : 0) << i;
    }
}

TEST_F(ChartPrintingTest, EscAsksWhetherToStop) {
    write_table({kPdf}, 1);
    const std::string question = "Please confirm that you want \nto stop printing\nLong chart";
    // Ten pages of many bands, the last with room for the title.
    _metaPort* port = image_port(150, 920, [](int x, int y) { return 2 + (x + y) % 4; });
    const std::string pdf = printed(kPdf, "lpt1");

    const std::string progress = file("progress.png"), asked = file("asked.png");
    script(connection(1, 0) + "shot " + progress + "\nkey Esc\nshot " + asked + "\n" +
           answer(question, "Yes, stop", "No! Continue", 1));
    ASSERT_EQ(print(port, "Long chart"), 0) << shown();
    EXPECT_EQ(pdf_pages(pdf), 10) << "the print went on";
    EXPECT_EQ(shown(), written_note(pdf));
    support::RgbImage shot;
    const support::Rgb white{255, 255, 255};
    ASSERT_TRUE(support::ReadPng(progress, shot));
    for (const char* line :
         {"Printing", "Long chart", "to a Local Test PDF", "Page 1 of 10 is", "Press 'Esc' to abort print"})
        EXPECT_TRUE(support::shows_text(shot, white, screenR, line)) << line;
    ASSERT_TRUE(support::ReadPng(asked, shot));
    EXPECT_TRUE(support::shows_text(shot, white, screenR, "to stop printing"));
    EXPECT_FALSE(support::shows_text(shot, white, screenR, "Press 'Esc' to abort print")) << "the panel went";
    fs::remove(pdf);

    script("key Esc\n" + answer(question, "Yes, stop", "No! Continue", 0));
    EXPECT_NE(print(port, "Long chart"), 0);
    EXPECT_EQ(shown(), "") << "stopping is no error";
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(perr_query(), 0);
}

TEST_F(ChartPrintingTest, FailuresAreReportedOnceAndPrintNothing) {
    // A table that is not there: the requester proposes it, the kit refuses it.
    std::snprintf(pdt_path, sizeof pdt_path, "%s", file("missing.pdt").c_str());
    pset_pdt(pdt_path);
    perr_clear();
    script("key enter\n");
    EXPECT_EQ(print(small_image()), 255);
    EXPECT_EQ(shown(), "Print error 6 -- PDT not found\n");
    EXPECT_EQ(perr_query(), 0) << "the error is cleared once shown";

    write_table({kPdf}, 1);
    connection_answer = 1;
    port_answer = 0;
    {
        FailingAllocator no_palette(-1, 16 * 3);
        EXPECT_EQ(print(small_image()), 1);
    }
    EXPECT_EQ(shown(), "No memory for palette for printing.  Close a window, if possible.\n");
    EXPECT_EQ(print_port(nullptr, "x", 1, palette_, 16), 1);
    EXPECT_FALSE(fs::exists(printed(kPdf, "lpt1")));
    EXPECT_EQ(shown(), "");
}

TEST_F(ChartPrintingTest, PrintWindowPrintsAnOpenWindowUnderTheFileAndWindowNames) {
    Window& w = windowarray[kOutputWindow];
    print_window(&w);
    EXPECT_EQ(shown(), "There is no Output to print\n");

    write_table({kA4}, 1);
    std::snprintf(load_name, kFileNameSize, "%s", "SAILBOAT.PCX");
    w.width = w.bitmap_width = 50;
    w.height = w.bitmap_height = 30;
    ASSERT_EQ(open_window(&w), 0);
    script(connection(1, 0));
    result = -1;
    print_window(&w);
    EXPECT_EQ(result, 0) << shown();
    EXPECT_NE(pdf_page_text(printed(kA4, "lpt1"), 1).find("SAILBOAT.PCX Output"), std::string::npos);
}

TEST_F(ChartPrintingTest, SymbolMapPrintsTheTableOfTheScreensSizeOnItsOwn) {
    ASSERT_EQ(image_to_bitmap(&symbols_image, &symbols_font), 0);
    std::copy(std::begin(palette_), std::end(palette_), output_palette);
    colormap.count = 4;
    write_table({kA4}, 1);
    connection_answer = 1;
    port_answer = 0;
    {
        FailingAllocator counting;
        print_symbol_map();
        EXPECT_EQ(counting.live(), 0u) << "the port and its bitmap are released";
    }
    EXPECT_EQ(CurrentPort(), theport);
    const std::string pdf = printed(kA4, "lpt1");
    ASSERT_EQ(pdf_pages(pdf), 1);
    EXPECT_EQ(shown(), written_note(pdf));
    const std::string text = pdf_page_text(pdf, 1);
    EXPECT_NE(text.find("Symbol Map"), std::string::npos) << text;
    EXPECT_TRUE(support::printed::has_date_line(text)) << text;
    // The swatch of each kept colour: 8 x 6 pixels of 96 per inch, each one
    // or two dots of 100 per inch across and down.
    const support::RgbImage image = pdf_page_image(pdf, 1, 100);
    for (const support::Rgb& c : kPageColours) {
        EXPECT_GE(count_colour(image, c), 8 * 6);
        EXPECT_LE(count_colour(image, c), 9 * 7);
    }
    fs::remove(pdf);

    {
        FailingAllocator no_bitmap(-1, size_t(screenR.Xmax + 1));
        print_symbol_map();
    }
    EXPECT_EQ(shown(), "No memory for Symbol Map bitmap.  Close a window, if possible.\n");
    EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
