// Printed PDF files as poppler and Ghostscript read them, for the tests that
// print through the whole program or a tool:
//   support::printed::pages(pdf), text(pdf), text(pdf, page), has_date_line(text)
//   support::printed::page_image(pdf, dpi, Renderer::Poppler, scratch), ghostscript_ppm(pdf, page, dpi)
//   support::printed::layout_text(pdf, page), rendered_page(pdf, page, dpi, scratch)
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/ppm_reader.h"
#include "support/run_program.h"

namespace support::printed {

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline RunResult run(const std::string& program, std::vector<std::string> args) {
    RunOptions options;
    options.program = program;
    options.args = std::move(args);
    return RunProgram(options);
}

// The page count pdfinfo reports; -1 when it finds none.
inline int pages(const std::string& pdf) {
    const RunResult info = run("/usr/bin/pdfinfo", {pdf});
    const size_t at = info.out.find("Pages:");
    return info.status != 0 || at == std::string::npos ? -1 : std::stoi(info.out.substr(at + 6));
}

inline std::string text(const std::string& pdf) { return run("/usr/bin/pdftotext", {pdf, "-"}).out; }

// The text on one page (from 1).
inline std::string text(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return run("/usr/bin/pdftotext", {"-f", n, "-l", n, pdf, "-"}).out;
}

// What program wrote on standard output; the test fails when the program does.
inline std::string checked_output(const std::string& program, std::vector<std::string> args) {
    const RunResult result = run(program, std::move(args));
    EXPECT_EQ(result.status, 0) << program << ": " << result.err;
    return result.out;
}

// The text on one page (from 1) as pdftotext -layout places it.
inline std::string layout_text(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return checked_output("/usr/bin/pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"});
}

// One page (from 1) as pdftoppm renders it at dpi, anti-aliased, through the
// file scratch_ppm (a name ending in ".ppm").
inline RgbImage rendered_page(const std::string& pdf, int page, int dpi, const std::string& scratch_ppm) {
    const std::string n = std::to_string(page);
    checked_output("/usr/bin/pdftoppm", {"-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", pdf,
                                         scratch_ppm.substr(0, scratch_ppm.size() - 4)});
    RgbImage image;
    EXPECT_TRUE(ParsePpm(read_file(scratch_ppm), image));
    return image;
}

// Whether text holds a date line such as "Tue Dec 22 08:20:00 2026".
inline bool has_date_line(const std::string& text) {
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

// Poppler also inks the dot row where two bands of an image meet with the
// lower band's colour: where dots are counted, Ghostscript renders.
enum class Renderer { Poppler, Ghostscript };

// One page (from 1) rendered by Ghostscript at dpi, as a binary PPM; empty
// when Ghostscript fails.
inline std::string ghostscript_ppm(const std::string& pdf, int page, int dpi) {
    const std::string n = std::to_string(page);
    const RunResult rendered = run("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                                   "-r" + std::to_string(dpi), "-dFirstPage=" + n, "-dLastPage=" + n,
                                                   "-sOutputFile=-", pdf});
    if (rendered.status != 0) return {};
    std::string ppm = rendered.out;
    // Without the comment line Ghostscript writes after the magic number.
    if (ppm.compare(0, 4, "P6\n#") == 0) ppm.erase(3, ppm.find('\n', 3) - 2);
    return ppm;
}

// Page one of pdf rendered at dpi (poppler through the file scratch_ppm, a
// name ending in ".ppm"); an empty image when that fails.
inline RgbImage page_image(const std::string& pdf, int dpi, Renderer renderer, const std::string& scratch_ppm) {
    std::string ppm;
    if (renderer == Renderer::Ghostscript) {
        ppm = ghostscript_ppm(pdf, 1, dpi);
    } else if (run("/usr/bin/pdftoppm", {"-r", std::to_string(dpi), "-f", "1", "-singlefile", "-aa", "no", "-aaVector",
                                        "no", pdf, scratch_ppm.substr(0, scratch_ppm.size() - 4)})
                   .status == 0) {
        ppm = read_file(scratch_ppm);
    }
    RgbImage page;
    if (!ParsePpm(ppm, page)) page = {};
    return page;
}

inline int count_colour(const RgbImage& image, Rgb colour) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.at(x, y) == colour;
    return n;
}

}  // namespace support::printed
