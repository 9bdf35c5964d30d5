// Printing through the whole program, by mouse and keyboard on the headless
// display: a gridded source loaded, Generate Output, Print Output Brush on
// the printer bd.pdt has current (the connection and port questions asked
// once), Change Printer through the table-file requester and the printer
// list, Print Symbol Map, and Esc during a print answered "Yes, stop". The
// printed files are read back with poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/printed_files.h"
#include "support/png_reader.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace fs = std::filesystem;
using namespace support::user;
using support::Rgb;
using support::RgbImage;
using namespace support::printed;

// The system font of -e:7 has cells of 8 x 8 pixels; the screen is 640 x 480.
constexpr int kCellW = 8, kCellH = 8, kScreenW = 640, kScreenH = 480;

// A click on answer `which` (0 the first) of a two-answer question, where
// its panel, centred on the screen and as wide as its longest line, puts the
// buttons.
std::string answer(const std::string& question, const std::string& answer0, const std::string& answer1, int which) {
    int lines = 0, longest = 0;
    std::istringstream in(question);
    for (std::string line; std::getline(in, line); ++lines) longest = std::max<int>(longest, int(line.size()));
    const int width = std::max<int>(longest * kCellW + 10, int(answer0.size() + answer1.size()) * kCellW + 28);
    const int height = (lines + 1) * kCellH + kCellH + 10;
    const int left = (kScreenW - 1 - width) / 2, top = (kScreenH - 1 - height) / 2;
    const int right = left + width + 1, bottom = top + height + 1;
    const int x = which == 0 ? left + 10 : right - int(answer1.size()) * kCellW - 10;
    return "wait 5\nclick " + std::to_string(x + kCellW) + " " + std::to_string(bottom - 6 - kCellH / 2) + "\n";
}
// 0 Network or 1 Local, then 0 LPT1 or 1 LPT2.
std::string connection(int how, int port) {
    return answer("How is the printer connected?", "Network", "Local", how) +
           answer("Which printer port shall we use?", "LPT1", "LPT2", port);
}
// A click on line n (0 "Default printer") of the printer list, centred for
// its longest line of `longest` characters.
std::string list_line(int n, int longest) {
    const int width = kCellW * longest + 25;
    const int left = (kScreenW - (width + 10)) / 2;
    const int top = (kScreenH - (10 * (kCellH + 2) + 30)) / 2;
    const int baseline = top + 15 + kCellH + 5 + n * (kCellH + 2);
    return "wait 5\nclick " + std::to_string(left + 5 + 22 + kCellW) + " " + std::to_string(baseline - kCellH / 2) +
           "\nwait 20\n";
}

// A printer of a table: its ports and the network print to files named
// after its tag in the working directory.
std::string printer(const std::string& name, const std::string& tag, const std::string& media,
                    const std::string& margins, const std::string& res) {
    std::string text = "\n[printer]\nname = " + name + "\nmodel = R\nlanguage = pdf\nmedia = " + media +
                       "\nmargins = " + margins + "\nres = " + res + "\n";
    for (const char* port : {"lpt1", "lpt2", "network"}) text += std::string(port) + " = file:" + tag + "-" + port + ".pdf\n";
    return text;
}
std::string table(int current, const std::string& printers) {
    return "[table]\nformat = 1\ncurrent = " + std::to_string(current) + "   ; kept by hand\n" + printers;
}

class PrintRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The gridded source: the blocks picture as 4 x 2 stitches of 10 x 10.
        support::make_blocks_pcx(dir_);
        ASSERT_EQ(support::printed::run(std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart",
                           {dir_.file("blocks.pcx"), "--stitches", "4x2", "--source", dir_.file("source.pcx")})
                      .status,
                  0);
    }
    // config: the settings directory; empty, one of the run's own.
    support::RunResult run(const std::string& script, const std::string& config = "") {
        support::RunOptions options;
        options.script = "wait 100\n" + script + quit_discarding();
        options.workingDir = dir_.path().string();
        if (!config.empty()) options.env = {{"XDG_CONFIG_HOME", config}};
        return support::RunProgram(options);
    }
    std::vector<std::string> pdfs() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            if (entry.path().extension() == ".pdf" || entry.path().filename().string()[0] == '.')
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    support::TempDir dir_;
};

// The note naming the file a print went to waits for a click.
const std::string kDismiss = "click 320 240\nwait 20\n";

_rect screenR_of(const RgbImage& image) { return {0, 0, int16_t(image.width - 1), int16_t(image.height - 1)}; }

// The chart printer: 6 x 2 inch pages, half an inch of margin, 300 dpi.
// Screen pixels are 96 per inch: one covers 313 % of a dot.
constexpr int kDpi = 300, kMarginDots = 150, kScale = (kDpi * 100 + 48) / 96;
int middle_dot(int i) { return kMarginDots + (i * kScale / 100 + (i + 1) * kScale / 100 - 1) / 2; }

TEST_F(PrintRoad, ChartAndSymbolMapPrintedChangingPrintersAndStoppingOne) {
    const std::string bd = table(1, printer("Road PDF", "road", "152.4x50.8mm", "12.7mm", "75x75 150x150 300x300"));
    dir_.write("bd.pdt", bd);
    const std::string a4 = "A4", margins = "10mm", res = "25x25 50x50 100x100";
    dir_.write("other.pdt", table(0, printer("Other first", "first", a4, margins, res) +
                                         printer("Other A4 printer", "other", a4, margins, res)));
    const int longest = 16;  // "Other A4 printer"
    const std::string stop_map = "Please confirm that you want \nto stop printing\nSymbol Map";

    const std::string script =
        // The chart, saved to compare with the printout, and printed on
        // bd.pdt's current printer: Local, LPT1.
        load_source("source.pcx") +
        "key g\nwait 50\nkey enter\nwait 100\n" + "key s\n" + choose_file("chart.pcx") + "key o\n" +
        connection(1, 0) + "wait 50\nshot " + dir_.file("written.png") + "\n" + kDismiss +
        // Change Printer: other.pdt in the requester, its second printer.
        "key P\n" + choose_file("other.pdt") + list_line(2, longest) +
        // The symbol map, asked again, Local on LPT1; Esc, "Yes, stop".
        "key M\n" + connection(1, 0) + "key Esc\n" + answer(stop_map, "Yes, stop", "No! Continue", 0) + "wait 50\n" +
        // other.pdt's first printer, then the symbol map on the network.
        "key P\n" + choose_file("other.pdt") + list_line(1, longest) + "key M\n" + connection(0, 1) + "wait 50\n" + kDismiss;
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;

    // What was printed, and no spool left beside it.
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"first-network.pdf", "road-lpt1.pdf"}));
    EXPECT_EQ(read_file(dir_.file("bd.pdt")), bd);
    EXPECT_NE(read_file(dir_.file("other.pdt")).find("current = 1   ; kept by hand\n"), std::string::npos);

    // The chart: one page, titled with the loaded file and the window, and
    // every pixel of the saved chart at its place at 300 dpi.
    const std::string chart_pdf = dir_.file("road-lpt1.pdf");
    ASSERT_EQ(pages(chart_pdf), 1);
    RgbImage written;
    ASSERT_TRUE(support::ReadPng(dir_.file("written.png"), written));
    EXPECT_TRUE(support::shows_text(written, {255, 255, 255}, screenR_of(written), "The print was written to"));
    const std::string chart_text = text(chart_pdf);
    EXPECT_NE(chart_text.find("source.pcx Output"), std::string::npos) << chart_text;
    EXPECT_TRUE(has_date_line(chart_text)) << chart_text;
    const RgbImage chart = support::DecodeWithNetpbm("pcxtoppm", dir_.file("chart.pcx"));
    ASSERT_GT(chart.width, 0);
    const RgbImage page = page_image(chart_pdf, kDpi, Renderer::Poppler, dir_.file("page.ppm"));
    ASSERT_EQ(page.width, 1800);
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x)
            ASSERT_EQ(page.at(middle_dot(x), middle_dot(y)), chart.at(x, y)) << "chart pixel " << x << "," << y;

    // The symbol map: the table of the six kept colours, a swatch of 8 x 6
    // screen pixels each, one or two dots of 100 dpi per pixel.
    const std::string map_pdf = dir_.file("first-network.pdf");
    ASSERT_EQ(pages(map_pdf), 1);
    const std::string map_text = text(map_pdf);
    EXPECT_NE(map_text.find("Symbol Map"), std::string::npos) << map_text;
    EXPECT_TRUE(has_date_line(map_text)) << map_text;
    const RgbImage map = page_image(map_pdf, 100, Renderer::Ghostscript, dir_.file("page.ppm"));
    using namespace support::blocks;
    for (const Colour& c : {A, B, C, D, E, F}) {
        EXPECT_GE(count_colour(map, rgb(c)), 8 * 6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_LE(count_colour(map, rgb(c)), 9 * 7) << c[0] << " " << c[1] << " " << c[2];
    }
}

// A chart wider than a page: fitted to its width when the user takes it, in
// strips otherwise, and in strips without a question when fitting would
// make its squares smaller than 1.5 mm.
TEST_F(PrintRoad, AWideChartIsOfferedFittingToThePageWidth) {
    // 7 x 10 inch pages with half an inch of margin: 6 inches across, and
    // 8-pixel squares of 96 per inch are 2.1 mm.
    dir_.write("bd.pdt", table(1, printer("Wide", "wide", "177.8x254mm", "12.7mm", "75x75 150x150 300x300")));
    const std::string fit = "The chart is wider than a page.\nFitted to the page width its squares are X.X mm.";
    const struct {
        int stitches;  // across: 80 fit at 1.8 mm, 200 would be 0.7 mm
        std::string answer;
        int pages;
    } cases[] = {
        {80, answer(fit, "Fit to width", "Strips of pages", 0), 1},
        {80, answer(fit, "Fit to width", "Strips of pages", 1), 2},
        {200, "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stitches) + " across, pages " + std::to_string(c.pages));
        const std::string across = std::to_string(c.stitches);
        ASSERT_EQ(std::system(("ppmmake rgb:c8/28/28 " + across + " 30 | ppmtopcx -planes 4 > '" + dir_.file("wide.pcx") +
                               "' 2>/dev/null").c_str()),
                  0);
        ASSERT_EQ(support::printed::run(std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart",
                                        {dir_.file("wide.pcx"), "--stitches", across + "x30", "--source",
                                         dir_.file("wide-source.pcx")})
                      .status,
                  0);
        const support::RunResult result =
            run("key l\n" + choose_file("wide-source.pcx") + set_stitches(across, "30") + "key enter\nwait 50\n" +
                "key g\nwait 50\nkey enter\nwait 100\nkey o\n" + connection(1, 0) + c.answer + "wait 50\n" + kDismiss);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(pages(dir_.file("wide-lpt1.pdf")), c.pages);
    }
}

// The table chosen and the answers given come back in the next run: its
// print goes where the last one did without a question (and without bd.pdt,
// which would otherwise be looked for).
TEST_F(PrintRoad, TheNextRunPrintsWhereTheLastOneDid) {
    const std::string a4 = "A4", margins = "10mm", res = "25x25 50x50 100x100";
    dir_.write("other.pdt", table(0, printer("Other first", "first", a4, margins, res) +
                                         printer("Other A4 printer", "other", a4, margins, res)));
    const std::string config = dir_.file("config");
    const std::string chart = load_source("source.pcx") + "key g\nwait 50\nkey enter\nwait 100\n";
    const support::RunResult first =
        run(chart + "key P\n" + choose_file("other.pdt") + list_line(2, 16) + "key o\n" + connection(1, 1) +
                "wait 50\n" + kDismiss,
            config);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(pdfs(), (std::vector<std::string>{"other-lpt2.pdf"}));
    fs::remove(dir_.file("other-lpt2.pdf"));

    const support::RunResult second = run(chart + "key o\nwait 50\n" + kDismiss, config);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"other-lpt2.pdf"}));
}

}  // namespace
