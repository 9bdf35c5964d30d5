// Printing through the whole program, by mouse and keyboard on the headless
// display: a gridded source loaded, Generate Output, Print Output Brush on
// the printer bd.pdt has current (the connection and port questions asked
// once), Change Printer through the table-file requester and the printer
// list, Print Symbol Map, and Esc during a print answered "Yes, stop". The
// printed files are read back with poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/blocks_picture.h"
#include "support/ppm_reader.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/user_script.h"

namespace {

namespace fs = std::filesystem;
using namespace support::user;
using support::Rgb;
using support::RgbImage;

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

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

support::RunResult run_tool(const std::string& program, std::vector<std::string> args) {
    support::RunOptions options;
    options.program = program;
    options.args = std::move(args);
    return support::RunProgram(options);
}

int pdf_pages(const std::string& pdf) {
    const support::RunResult info = run_tool("/usr/bin/pdfinfo", {pdf});
    const size_t at = info.out.find("Pages:");
    return info.status != 0 || at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

std::string pdf_text(const std::string& pdf) { return run_tool("/usr/bin/pdftotext", {pdf, "-"}).out; }

// Whether text holds a date line such as "Tue Dec 22 08:20:00 2026".
bool has_date_line(const std::string& text) {
    static const std::string kShape = "Aaa Aaa 00 00:00:00 0000";
    auto fits = [](char shape, unsigned char c) -> bool {
        switch (shape) {
            case 'A': return std::isupper(c);
            case 'a': return std::islower(c);
            case '0': return std::isdigit(c);
            default: return c == shape;
        }
    };
    for (size_t at = 0; at + kShape.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < kShape.size() && fits(kShape[i], static_cast<unsigned char>(text[at + i]))) ++i;
        if (i == kShape.size()) return true;
    }
    return false;
}

// Page one rendered at dpi by poppler, or by Ghostscript where dots are
// counted (poppler also inks the dot row where two bands meet with the
// lower band's colour).
RgbImage page_image(const support::TempDir& dir, const std::string& pdf, int dpi, bool poppler) {
    const std::string out = dir.file("page.ppm");
    const std::string r = std::to_string(dpi);
    const support::RunResult rendered =
        poppler ? run_tool("/usr/bin/pdftoppm",
                           {"-r", r, "-singlefile", "-aa", "no", "-aaVector", "no", pdf, dir.file("page")})
                : run_tool("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r" + r,
                                           "-dLastPage=1", "-sOutputFile=" + out, pdf});
    EXPECT_EQ(rendered.status, 0) << rendered.err;
    std::string ppm = read_file(out);
    // Without the comment line Ghostscript writes after the magic number.
    if (ppm.compare(0, 4, "P6\n#") == 0) ppm.erase(3, ppm.find('\n', 3) - 2);
    RgbImage page;
    EXPECT_TRUE(support::ParsePpm(ppm, page)) << pdf;
    return page;
}

int count_colour(const RgbImage& image, Rgb colour) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.at(x, y) == colour;
    return n;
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
        ASSERT_EQ(run_tool(std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart",
                           {dir_.file("blocks.pcx"), "--stitches", "4x2", "--source", dir_.file("source.pcx")})
                      .status,
                  0);
    }
    support::RunResult run(const std::string& script) {
        support::RunOptions options;
        options.script = "wait 100\n" + script + "key q\n";
        options.workingDir = dir_.path().string();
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
        "key l\n" + choose_file("source.pcx") + set_stitches("4", "2") + "key enter\nwait 50\n" +
        "key g\nwait 50\nkey enter\nwait 100\n" + "key s\n" + choose_file("chart.pcx") + "key o\n" +
        connection(1, 0) + "wait 50\n" +
        // Change Printer: other.pdt in the requester, its second printer.
        "key P\n" + choose_file("other.pdt") + list_line(2, longest) +
        // The symbol map, asked again, Local on LPT1; Esc, "Yes, stop".
        "key M\n" + connection(1, 0) + "key Esc\n" + answer(stop_map, "Yes, stop", "No! Continue", 0) + "wait 50\n" +
        // Its first printer, then the symbol map on the network.
        "key P\n" + choose_file("other.pdt") + list_line(1, longest) + "key M\n" + connection(0, 1) + "wait 50\n";
    const support::RunResult result = run(script);
    ASSERT_EQ(result.status, 0) << result.err;

    // What was printed, and no spool left beside it.
    EXPECT_EQ(pdfs(), (std::vector<std::string>{"first-network.pdf", "road-lpt1.pdf"}));
    EXPECT_EQ(read_file(dir_.file("bd.pdt")), bd);
    EXPECT_NE(read_file(dir_.file("other.pdt")).find("current = 1   ; kept by hand\n"), std::string::npos);

    // The chart: one page, titled with the loaded file and the window, and
    // every pixel of the saved chart at its place at 300 dpi.
    const std::string chart_pdf = dir_.file("road-lpt1.pdf");
    ASSERT_EQ(pdf_pages(chart_pdf), 1);
    const std::string text = pdf_text(chart_pdf);
    EXPECT_NE(text.find("source.pcx Output"), std::string::npos) << text;
    EXPECT_TRUE(has_date_line(text)) << text;
    const RgbImage chart = support::DecodeWithNetpbm("pcxtoppm", dir_.file("chart.pcx"));
    ASSERT_GT(chart.width, 0);
    const RgbImage page = page_image(dir_, chart_pdf, kDpi, true);
    ASSERT_EQ(page.width, 1800);
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x)
            ASSERT_EQ(page.at(middle_dot(x), middle_dot(y)), chart.at(x, y)) << "chart pixel " << x << "," << y;

    // The symbol map: the table of the six kept colours, a swatch of 8 x 6
    // screen pixels each, one or two dots of 100 dpi per pixel.
    const std::string map_pdf = dir_.file("first-network.pdf");
    ASSERT_EQ(pdf_pages(map_pdf), 1);
    const std::string map_text = pdf_text(map_pdf);
    EXPECT_NE(map_text.find("Symbol Map"), std::string::npos) << map_text;
    EXPECT_TRUE(has_date_line(map_text)) << map_text;
    const RgbImage map = page_image(dir_, map_pdf, 100, false);
    using namespace support::blocks;
    for (const Colour& c : {A, B, C, D, E, F}) {
        EXPECT_GE(count_colour(map, rgb(c)), 8 * 6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_LE(count_colour(map, rgb(c)), 9 * 7) << c[0] << " " << c[1] << " " << c[2];
    }
}

}  // namespace
