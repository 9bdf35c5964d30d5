// Printing pages: every dot of rendered pages (Ghostscript and poppler)
// against where the scale puts each image pixel, across bands and page
// borders; the colour models; the text lines.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>

#include "platform/printer/printer_kit.h"
#include "printer/rendered_pages.h"
#include "support/printed_files.h"
#include "support/temp_dir.h"

namespace {

using printer_test::Raster;

// Letter paper with one-inch margins: at 50 dpi the printable area is 325 x
// 450 dots from dot (50, 50) of a 425 x 550 page.
constexpr int kDpi = 50, kMargin = 50, kPrintableWidth = 325, kPrintableHeight = 450;

constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{
    {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {51, 102, 153},
    {96, 96, 96}, {112, 112, 112}, {128, 128, 128}, {144, 144, 144}, {160, 160, 160},
    {176, 176, 176}, {192, 192, 192}, {208, 208, 208}, {224, 224, 224}, {240, 240, 240},
}};

// Neighbours differ across and down, so a shifted or lost row or column shows.
int16_t Pattern(int16_t x, int16_t y) { return static_cast<int16_t>((x + 5 * y) % 16); }

std::string Table(char model, const std::string& language, const std::string& lpt1) {
    return std::string("[table]\nformat = 1\ncurrent = 1\n[printer]\nname = Test\nmodel = ") + model +
           "\nlanguage = " + language + "\nmedia = Letter\nmargins = 25.4mm\nres = 50x50 100x100 150x300\n"
           "lpt1 = " + lpt1 + "\n";
}

// Opens a print on a fresh table and sets palette, scale and pattern.
void OpenPrint(const support::TempDir& dir, char model, const std::string& language, const std::string& target,
               int16_t x_scale, int16_t y_scale) {
    perr_clear();
    ASSERT_EQ(pset_pdt(dir.write("test.pdt", Table(model, language, "file:" + target)).c_str()), 0);
    ASSERT_EQ(pr_select(0), 0);
    ASSERT_EQ(pset_io(1), 0);
    ASSERT_EQ(pr_open("LPT1"), 0);
    ASSERT_EQ(pset_res(0), 0);
    ASSERT_EQ(pset_rgb(16, 0, kPalette[0].data()), 0);
    const int code = model == 'G' ? 32 : model == 'K' ? 80 : model == 'M' ? 16 : model == 'Y' ? 64 : 0;
    if (code) {
        ASSERT_EQ(pal_cvt(code), 0);
    }
    ASSERT_EQ(pset_scl(x_scale, y_scale), 0);
    ASSERT_EQ(pset_pxl(Pattern), 0);
    ASSERT_EQ(pset_cksts(nullptr), 0);
}

// The window pixel a dot of the window shows at percent: pixel i covers dots
// floor(i s / 100) up to floor((i + 1) s / 100).
int PixelOfDot(int dot, int percent) { return ((dot + 1) * 100 - 1) / percent; }

struct Window {
    int left, top, right, bottom;
};

// Compares every page dot above row limit with the window printed at the
// printable area's corner at the scales: the pattern's colour under the
// window's shown pixels, white elsewhere. A page rendered at factor times the
// printer's resolution is read at the centres of its dots.
void ExpectPage(const Raster& raster, const Window& w, int xs, int ys, int limit, const char* what, int factor = 1) {
    ASSERT_EQ(raster.width, 425 * factor) << what;
    ASSERT_EQ(raster.height, 550 * factor) << what;
    const struct {
        const Raster& raster;
        int factor, width = 425, height = 550;
        int at(int x, int y, int c) const { return raster.at(x * factor + factor / 2, y * factor + factor / 2, c); }
    } page{raster, factor};
    const int columns = std::min(w.right - w.left + 1, kPrintableWidth * 100 / xs);
    const int rows = std::min(w.bottom - w.top + 1, kPrintableHeight * 100 / ys);
    int wrong = 0;
    for (int y = 0; y < std::min(limit, page.height); ++y)
        for (int x = 0; x < page.width; ++x) {
            const int dx = x - kMargin, dy = y - kMargin;
            std::array<uint8_t, 3> want = {255, 255, 255};
            if (dx >= 0 && dy >= 0 && dx < columns * xs / 100 && dy < rows * ys / 100)
                want = kPalette[Pattern(static_cast<int16_t>(w.left + PixelOfDot(dx, xs)),
                                        static_cast<int16_t>(w.top + PixelOfDot(dy, ys)))];
            const bool same = page.at(x, y, 0) == want[0] && page.at(x, y, 1) == want[1] && page.at(x, y, 2) == want[2];
            if (!same && ++wrong <= 3)
                ADD_FAILURE() << what << ": dot (" << x << ", " << y << ") is " << page.at(x, y, 0) << " "
                              << page.at(x, y, 1) << " " << page.at(x, y, 2) << ", not " << int{want[0]} << " "
                              << int{want[1]} << " " << int{want[2]};
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST(PrintPages, PdfPixelsLandWhereTheScalePutsThemAcrossBands) {
    support::TempDir dir;
    const std::string target = dir.file("chart.pdf");
    OpenPrint(dir, 'R', "pdf", target, 250, 300);
    // 40 x 30 pixels at 250 % and 300 % are 100 x 90 dots: bands of 64 rows meet inside.
    ASSERT_EQ(prt_win(0, 0, 39, 29), 0);
    int32_t done = -1, total = -1;
    pqry_bands(&done, &total);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(total, 2);
    ASSERT_EQ(ptxt_bold(1), 0);
    ASSERT_EQ(ptxt_underline(1), 0);
    ASSERT_EQ(pg_newline(1), 0);
    ASSERT_EQ(pwrt_ln("sailboat.pcx Output (Brush) \\ 100%"), 0);
    ASSERT_EQ(ptxt_bold(0), 0);
    ASSERT_EQ(ptxt_underline(0), 0);
    ASSERT_EQ(pwrt_ln("Tue Dec 22 08:12:11 2026"), 0);
    ASSERT_EQ(pg_eject(), 0);
    EXPECT_FALSE(std::filesystem::exists(target));  // handed on only at the end
    ASSERT_EQ(pr_close(), 0);
    EXPECT_EQ(perr_query(), 0);

    EXPECT_EQ(printer_test::PdfPages(target), 1);
    const auto pages = printer_test::RenderPages(target, "ppmraw", kDpi);
    ASSERT_EQ(pages.size(), 1u);
    // The text starts a blank line below the image's 140th row.
    ExpectPage(pages[0], {0, 0, 39, 29}, 250, 300, 145, "gs");
    // (poppler smooths images scaled up less than four times)
    ExpectPage(printer_test::RenderWithPoppler(target, 4 * kDpi), {0, 0, 39, 29}, 250, 300, 145, "poppler", 4);

    const auto text = printer_test::Run("/usr/bin/pdftotext", {"-layout", target, "-"});
    const size_t title = text.out.find("sailboat.pcx Output (Brush) \\ 100%");
    ASSERT_NE(title, std::string::npos) << text.out;
    EXPECT_GT(text.out.find("Tue Dec 22 08:12:11 2026"), title);
    const auto fonts = printer_test::Run("/usr/bin/pdffonts", {target});
    EXPECT_NE(fonts.out.find("Courier-Bold"), std::string::npos) << fonts.out;
    EXPECT_NE(fonts.out.find("Courier "), std::string::npos) << fonts.out;
    const auto info = printer_test::Run("/usr/bin/pdfinfo", {target});
    EXPECT_NE(info.out.find("sailboat.pcx Output (Brush)"), std::string::npos) << info.out;
}

TEST(PrintPages, PageStripsPrintEveryPixelOnce) {
    // 130 pixels fit across at 250 % and 150 down at 300 %: an image of 261 x
    // 151 pixels takes three strips across and two down, the last ones one
    // pixel wide. Each window ends where the next begins.
    support::TempDir dir;
    const std::string target = dir.file("chart.ps");
    OpenPrint(dir, 'R', "ps", target, 250, 300);
    std::vector<Window> windows;
    for (int x = 0; x <= 260; x += 130)
        for (int y = 0; y <= 150; y += 150) {
            windows.push_back({x, y, std::min(260, x + 130), std::min(150, y + 150)});
            ASSERT_EQ(prt_win(static_cast<int16_t>(x), static_cast<int16_t>(y), windows.back().right,
                              windows.back().bottom), 0);
            // Below the fifth window, full height, a line of text has no room left.
            if (windows.size() == 5) {
                ASSERT_EQ(pwrt_ln("Symbol (Map)"), 0);
            }
            ASSERT_EQ(pg_eject(), 0);
        }
    ASSERT_EQ(pr_close(), 0);
    const std::string ps = printer_test::ReadBytes(target);
    EXPECT_EQ(ps.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_NE(ps.find("/ASCII85Decode filter"), std::string::npos);
    EXPECT_NE(ps.find("/RunLengthDecode filter"), std::string::npos);

    const auto pages = printer_test::RenderPages(target, "ppmraw", kDpi);
    ASSERT_EQ(pages.size(), 7u);
    for (size_t i = 0; i < windows.size(); ++i) {
        const size_t page = i < 5 ? i : i + 1;
        ExpectPage(pages[page], windows[i], 250, 300, 550, ("page " + std::to_string(page + 1)).c_str());
    }
    const auto text = printer_test::Run("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=txtwrite",
                                                        "-dFirstPage=6", "-dLastPage=6", "-sOutputFile=-", target});
    EXPECT_NE(text.out.find("Symbol (Map)"), std::string::npos) << text.out;
}

// What each model prints for a palette entry, in the rendering device's samples.
struct ModelCase {
    char model;
    const char* device;
    const char* space;  // as pdfimages lists it
    std::function<std::array<int, 4>(std::array<uint8_t, 3>)> expected;
};

TEST(PrintPages, ColourModels) {
    const ModelCase cases[] = {
        {'G', "pgmraw", "gray",
         [](std::array<uint8_t, 3> c) {
             // Greys stay; pure green has luminance 0.587 x 255.
             if (c == std::array<uint8_t, 3>{0, 255, 0}) return std::array<int, 4>{150};
             if (c[0] == c[1] && c[1] == c[2]) return std::array<int, 4>{c[0]};
             return std::array<int, 4>{-1};
         }},
        {'M', "pamcmyk32", "cmyk",
         [](std::array<uint8_t, 3> c) { return std::array<int, 4>{255 - c[0], 255 - c[1], 255 - c[2], 0}; }},
        {'Y', "pamcmyk32", "cmyk",
         [](std::array<uint8_t, 3> c) {
             const int k = 255 - std::max({c[0], c[1], c[2]});
             return std::array<int, 4>{255 - c[0] - k, 255 - c[1] - k, 255 - c[2] - k, k};
         }},
    };
    for (const auto& c : cases) {
        for (const std::string language : {"pdf", "ps"}) {
            SCOPED_TRACE(std::string(1, c.model) + " " + language);
            support::TempDir dir;
            const std::string target = dir.file("chart." + language);
            OpenPrint(dir, c.model, language, target, 200, 200);
            ASSERT_EQ(prt_win(0, 0, 31, 39), 0);
            ASSERT_EQ(pg_eject(), 0);
            ASSERT_EQ(pr_close(), 0);
            if (language == "pdf") {
                const auto images = printer_test::Run("/usr/bin/pdfimages", {"-list", target});
                EXPECT_NE(images.out.find(" " + std::string(c.space) + " "), std::string::npos) << images.out;
            }
            const auto pages = printer_test::RenderPages(target, c.device, kDpi);
            ASSERT_EQ(pages.size(), 1u);
            int checked = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 32; ++x) {
                    const auto want = c.expected(kPalette[Pattern(x, y)]);
                    if (want[0] < 0) continue;
                    for (int channel = 0; channel < pages[0].channels; ++channel)
                        ASSERT_EQ(pages[0].at(kMargin + 2 * x + 1, kMargin + 2 * y + 1, channel), want[channel])
                            << "pixel " << x << ", " << y << " channel " << channel;
                    ++checked;
                }
            EXPECT_GT(checked, 32 * 40 / 2);
        }
    }
}

int16_t Halves(int16_t x, int16_t) { return x < 16 ? 0 : x < 32 ? 1 : 8; }  // black, white, 50 % grey

TEST(PrintPages, OneBitModelDithersAtDeviceResolution) {
    for (const std::string language : {"pdf", "ps"}) {
        SCOPED_TRACE(language);
        support::TempDir dir;
        const std::string target = dir.file("chart." + language);
        OpenPrint(dir, 'K', language, target, 300, 300);
        ASSERT_EQ(pset_pxl(Halves), 0);
        ASSERT_EQ(prt_win(0, 0, 47, 39), 0);
        ASSERT_EQ(pr_close(), 0);
        if (language == "pdf") {
            const auto images = printer_test::Run("/usr/bin/pdfimages", {"-list", target});
            EXPECT_NE(images.out.find(" gray    1   1 "), std::string::npos) << images.out;
        }
        const auto pages = printer_test::RenderPages(target, "pbmraw", kDpi);
        ASSERT_EQ(pages.size(), 1u);
        // 48 x 40 pixels are 144 x 120 dots: a black, a white and a grey third.
        int black[3] = {0, 0, 0};
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 144; ++x) black[x / 48] += pages[0].at(kMargin + x, kMargin + y);
        EXPECT_EQ(black[0], 48 * 120);
        EXPECT_EQ(black[1], 0);
        EXPECT_NEAR(black[2], 48 * 120 / 2, 48 * 120 / 16);
        // The grey is a fine pattern, not blocks of the image's pixels.
        int changes = 0;
        for (int x = 97; x < 144; ++x) changes += pages[0].at(kMargin + x, kMargin + 10) != pages[0].at(kMargin + x - 1, kMargin + 10);
        EXPECT_GT(changes, 20);
        EXPECT_EQ(pages[0].at(kMargin - 1, kMargin), 0);  // nothing outside
        EXPECT_EQ(pages[0].at(kMargin + 144, kMargin + 120), 0);
    }
}

TEST(PrintPages, ScalesAndSettings) {
    support::TempDir dir;
    perr_clear();
    ASSERT_EQ(pset_pdt(dir.write("test.pdt", Table('R', "pdf", "file:x.pdf")).c_str()), 0);
    ASSERT_EQ(pr_select(1), 0);
    ASSERT_EQ(pset_res(2), 0);  // 150 x 300 dpi
    EXPECT_EQ(pqry_xscl(96), 156);   // one 96 ppi pixel is 1.5625 dots of 150 dpi
    EXPECT_EQ(pqry_yscl(100), 300);
    ASSERT_EQ(pset_res(0), 0);
    EXPECT_EQ(pqry_xscl(50), 100);
    EXPECT_EQ(perr_query(), 0);
    const std::pair<std::function<int16_t()>, int> refused[] = {
        {[] { return pset_res(3); }, 16},       {[] { return pset_io(2); }, 16},
        {[] { return pal_cvt(32); }, 16},       // not the model's conversion
        {[] { return pset_scl(0, 100); }, 16},  {[] { return pr_open("LPT3"); }, 4},
        {[] { return prt_win(0, 0, 1, 1); }, 14},  // nothing open
    };
    for (const auto& [call, error] : refused) {
        perr_clear();
        EXPECT_EQ(call(), -1);
        EXPECT_EQ(perr_query(), error);
    }
    perr_clear();
}

}  // namespace

namespace {

// A finished document is the whole print, byte for byte, in the printer's
// language only, and only as the first thing printed.
TEST(PrintPages, AFinishedDocumentIsHandedOnAsItIs) {
    support::TempDir dir;
    const std::string pdf = dir.write("doc.pdf", "%PDF-1.4\n% a document of its own\n%%EOF\n");
    const std::string ps = dir.write("doc.ps", "%!PS-Adobe-3.0\nshowpage\n");
    const struct {
        const char* language;
        std::string document;
        bool window_first;
        int error;
    } cases[] = {
        {"pdf", pdf, false, 0},   {"ps", ps, false, 0},
        {"pdf", ps, false, 23},   {"ps", pdf, false, 23},  // not the printer's language
        {"pdf", dir.file("none.pdf"), false, 22},
        {"pdf", pdf, true, 14},   // something was printed before it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.document);
        const std::string target = dir.file("printed");
        std::remove(target.c_str());
        OpenPrint(dir, 'R', c.language, target, 100, 100);
        if (c.window_first) {
            ASSERT_EQ(prt_win(0, 0, 9, 9), 0);
        }
        EXPECT_EQ(std::string(pqry_language()), c.language);
        EXPECT_EQ(prt_doc(c.document.c_str(), "Title"), c.error ? -1 : 0);
        EXPECT_EQ(perr_query(), c.error);
        if (c.error) {
            perr_clear();
            continue;
        }
        EXPECT_EQ(pg_eject(), -1) << "nothing after it";
        EXPECT_EQ(perr_query(), 14);
        perr_clear();
        OpenPrint(dir, 'R', c.language, target, 100, 100);
        ASSERT_EQ(prt_doc(c.document.c_str(), "Title"), 0);
        ASSERT_EQ(pr_close(), 0);
        EXPECT_EQ(support::printed::read_file(target), support::printed::read_file(c.document));
        EXPECT_EQ(std::string(pqry_written()), target);
    }
}

}  // namespace
