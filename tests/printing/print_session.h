// Helpers of the printing tests: the program's screen, a scratch directory
// with printer definition tables whose printers write PDF or PostScript
// files there, scripted answers to the questions, the messages shown
// (collected from standard error), images in ports, and the printed files as
// poppler and Ghostscript read them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer/printer_kit.h"
#include "printing/chart_printing.h"
#include "support/ppm_reader.h"
#include "support/printed_files.h"
#include "support/screen_session.h"
#include "support/shown_messages.h"
#include "support/temp_dir.h"
#include "toolkit/file_requester.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"

namespace print_test {

using support::script;

// One printer of a table; its ports and the network print to files named
// after the printer's tag in the scratch directory.
struct TestPrinter {
    std::string name;
    std::string tag;                       // lpt1 prints to TAG-lpt1.pdf (or .ps)
    std::string language = "pdf";
    std::string media = "76.2x50.8mm";     // 3 x 2 inches
    std::string margins = "12.7mm";        // half an inch: 2 x 1 inches printable
    std::string res = "25x25 50x50 100x100";
};

inline constexpr auto& read_text_file = support::printed::read_file;
inline constexpr auto& pdf_pages = support::printed::pages;
using support::printed::count_colour;

// The text on one page (from 1).
inline std::string pdf_page_text(const std::string& pdf, int page) { return support::printed::text(pdf, page); }

// One page rendered by Ghostscript at dpi dots per inch (poppler inks the
// pixels an image's edge only touches, too).
inline support::RgbImage pdf_page_image(const std::string& pdf, int page, int dpi) {
    support::RgbImage image;
    EXPECT_TRUE(support::ParsePpm(support::printed::ghostscript_ppm(pdf, page, dpi), image)) << pdf << " page " << page;
    return image;
}

class PrintTest : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        connection_answer = port_answer = -1;
        pdt_path[0] = 0;
        std::strcpy(filereq_pattern, "*.*");
        messages_.emplace();
    }
    void TearDown() override {
        messages_.reset();
        perr_clear();
        for (_metaPort*& port : ports_) {
            free_localbits(&port->portBMap);
            free_port(port);
        }
        SetPort(theport);
        ScreenSession::TearDown();
    }

    // The messages shown since the last call, one a line.
    std::string shown() { return messages_->shown(); }

    std::string file(const std::string& name) const { return dir_.file(name); }
    std::string printed(const TestPrinter& p, const std::string& port) const {
        return file(p.tag + "-" + port + "." + p.language);
    }
    // The note a print to that file ends with.
    static std::string written_note(const std::string& printed_file) {
        return "The print was written to " + printed_file + "\n";
    }

    // Writes a table of the printers with current printer `current` (0:
    // none) and makes it the kit's table and pdt_path.
    std::string write_table(const std::vector<TestPrinter>& printers, int current,
                            const std::string& name = "test.pdt") {
        std::string text = "[table]\nformat = 1\ncurrent = " + std::to_string(current) + "\n";
        for (const TestPrinter& p : printers) {
            text += "\n[printer]\nname = " + p.name + "\nmodel = R\nlanguage = " + p.language + "\nmedia = " + p.media +
                    "\nmargins = " + p.margins + "\nres = " + p.res + "\n";
            for (const char* port : {"lpt1", "lpt2", "network"})
                text += std::string(port) + " = file:" + printed(p, port) + "\n";
        }
        const std::string path = dir_.write(name, text);
        std::snprintf(pdt_path, sizeof pdt_path, "%s", path.c_str());
        pset_pdt(pdt_path);
        return path;
    }

    // A click on answer `which` of a two-answer question, where its panel
    // puts the buttons.
    static std::string answer(const std::string& question, const char* answer0, const char* answer1, int which) {
        int16_t lines = 0;
        Text* list = divide_text(question.c_str(), int16_t(screenR.Xmax - 11), &lines);
        const int text_width = list ? list->width : 0;
        freeTextlist(list);
        const int width = std::max(text_width + 10, StringWidth(answer0) + StringWidth(answer1) + 28);
        const int height = (lines + 1) * cY + cY + 10;
        const int left = (screenR.Xmax - width) / 2, top = (screenR.Ymax - height) / 2;
        const int right = left + width + 1, bottom = top + height + 1;
        const int x = which == 0 ? left + 10 : right - StringWidth(answer1) - 10;
        return "wait 5\nclick " + std::to_string(x + cX) + " " + std::to_string(bottom - 6 - cY / 2) + "\n";
    }
    // 0 Network or 1 Local, then 0 LPT1 or 1 LPT2.
    static std::string connection(int how, int port) {
        return answer("How is the printer connected?", "Network", "Local", how) +
               answer("Which printer port shall we use?", "LPT1", "LPT2", port);
    }

    // A click on line n (0 "Default printer") of the printer list, whose
    // longest line has `longest` characters.
    static std::string list_line(int n, int longest) {
        const int width = cX * longest + 25;
        const int left = (screenR.Xmax + 1 - (width + 10)) / 2;
        const int top = (screenR.Ymax + 1 - (10 * (cY + 2) + 30)) / 2;
        const int baseline = top + 15 + cY + 5 + n * (cY + 2);
        return "wait 5\nclick " + std::to_string(left + 5 + 22 + cX) + " " + std::to_string(baseline - cY / 2) + "\n";
    }

    // A port of its own on a w x h bitmap of 100 pixels per inch, painted by
    // colour_at(x, y).
    template <typename ColourAt>
    _metaPort* image_port(int w, int h, ColourAt colour_at) {
        _metaPort* previous = CurrentPort();
        _metaPort* port = activate_new_port();
        EXPECT_NE(port, nullptr);
        EXPECT_EQ(init_port_bitmap(port, w, h), 0);
        SetPort(previous);
        ports_.push_back(port);
        _bitmap* b = port->portBMap;
        b->pixResX = b->pixResY = 100;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b->rowTable[0][y][x] = uint8_t(colour_at(x, y));
        return port;
    }

    support::TempDir dir_;
    std::optional<support::ShownMessages> messages_;

private:
    std::vector<_metaPort*> ports_;
};

}  // namespace print_test
