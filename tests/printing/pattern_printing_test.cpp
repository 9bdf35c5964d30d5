// Print > Pattern refused, in the program's process: a pattern of more pages
// than the limit, or one with no room in the temporary directory, says why
// and leaves nothing in the directory its printer prints to (no print kept
// open with its file there); the same pattern within the limit is printed.
#include <cstdlib>

#include "model/chart_colors.h"
#include "model/out_config.h"
#include "model/page_limit.h"
#include "print_session.h"
#include "printing/pattern_printing.h"
#include "printing/printer_choice.h"

namespace {

using namespace print_test;
namespace fs = std::filesystem;

const TestPrinter kPdf{"Test PDF", "pdf"};

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class PatternPrinting : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        // 60 x 40 stitches of one kept colour: two chart pages and the key.
        Window& source = windowarray[kSourceWindow];
        source.width = source.bitmap_width = 60;
        source.height = source.bitmap_height = 40;
        ASSERT_EQ(open_window(&source), 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) source.port->portBMap->rowTable[0][y][x] = uint8_t(kept_color_index(0));
        reduced = {60, 40, 1, 1, 60, 40, 0, 0, 0};
        colormap.count = 1;
        out_config.color_on[0] = 1;
        std::snprintf(load_name, sizeof load_name, "%s", file("blocks.pcx").c_str());
        write_table({kPdf}, 1);
        connection_answer = 1;  // Local, LPT1: no question
        port_answer = 0;
    }
    void TearDown() override {
        close_window(&windowarray[kSourceWindow]);
        max_output_pages = kDefaultMaxPages;
        unsetenv("TMPDIR");
        PrintTest::TearDown();
    }
};

TEST_F(PatternPrinting, ARefusedPatternLeavesNothingWhereThePrinterPrints) {
    const struct {
        const char* why;
        int max_pages;
        const char* temporary_directory;
        std::string shown;
    } cases[] = {
        {"three pages, two allowed", 2, nullptr,
         "The pattern would take 3 pages, more than 2: put more stitches on a page (--page-stitches) or use fewer "
         "stitches\n"},
        {"no temporary directory", kDefaultMaxPages, "/nonexistent/tessivar",
         "No room for the pattern's pages in the temporary directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        max_output_pages = c.max_pages;
        if (c.temporary_directory) setenv("TMPDIR", c.temporary_directory, 1);
        print_pattern();
        unsetenv("TMPDIR");
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(listing(dir_.path()), std::vector<std::string>{"test.pdt"}) << "nothing beside the target";
    }
    max_output_pages = 3;
    print_pattern();
    const std::string pdf = printed(kPdf, "lpt1");
    EXPECT_EQ(shown(), written_note(pdf));
    EXPECT_EQ(pdf_pages(pdf), 3);
    EXPECT_EQ(listing(dir_.path()), (std::vector<std::string>{"pdf-lpt1.pdf", "test.pdt"}));
}

}  // namespace
