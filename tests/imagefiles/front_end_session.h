// Helpers of the load and save front end tests: the program's screen with
// its windows, a scratch directory, the messages shown (collected from
// standard error), scripted answers to the two-answer questions, pictures
// made by netpbm, and the pixels of a window.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/image_loading.h"
#include "imagefiles/picture_port.h"
#include "support/ppm_reader.h"
#include "support/screen_session.h"
#include "support/shown_messages.h"
#include "support/temp_dir.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"

namespace front_end_test {

using pictures_test::Bytes;
using support::script;
using pictures_test::rms_error;
using pictures_test::read_file;
using pictures_test::write_file;

// Runs a shell command; its exit status.
inline int run(const std::string& command) {
    const int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A picture as colour indices into a palette of 16-bit channels.
struct Picture {
    int width, height;
    std::vector<int> indices;  // rows top to bottom
    std::vector<_palData> palette;

    int at(int x, int y) const { return indices[size_t(y * width + x)]; }
    // The colours as 8-bit RGB, as netpbm shows them.
    Bytes rgb() const {
        Bytes out;
        for (int i : indices) {
            const _palData& c = palette[size_t(i)];
            out.insert(out.end(), {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)});
        }
        return out;
    }
};

// Every colour of the palette somewhere, in a pattern that differs from row
// to row; odd sizes, so that no row fills whole bytes or words.
inline Picture test_picture(int width, int height, int colors) {
    Picture p{width, height, {}, pictures_test::test_palette(colors)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.indices.push_back((x * 7 + y * 13 + x * y) % colors);
    return p;
}

inline Bytes ppm_bytes(const Picture& p) {
    const std::string head = "P6\n" + std::to_string(p.width) + " " + std::to_string(p.height) + "\n255\n";
    Bytes f(head.begin(), head.end());
    const Bytes rgb = p.rgb();
    f.insert(f.end(), rgb.begin(), rgb.end());
    return f;
}

// The pixels of a PPM file that a netpbm tool wrote; empty when it is none.
inline support::RgbImage read_ppm(const std::string& path) {
    const Bytes f = read_file(path);
    support::RgbImage image;
    if (!support::ParsePpm(std::string_view(reinterpret_cast<const char*>(f.data()), f.size()), image))
        return {};
    return image;
}

class FrontEndTest : public support::ScreenSession {
protected:
    void SetUp() override {
        ScreenSession::SetUp();
        std::strcpy(filereq_pattern, "*.*");
        filereq_filter = graphics_file_filter;
        messages_.emplace();
    }
    void TearDown() override {
        messages_.reset();
        ScreenSession::TearDown();
    }

    // The messages shown since the last call, one a line.
    std::string shown() { return messages_->shown(); }

    std::string file(const std::string& name) const { return dir_.file(name); }
    // Names in a directory, sorted.
    static std::vector<std::string> listing(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Writes the picture with a netpbm converter ("ppmtopcx", "ppmtoilbm
    // -nocompress", ...) to path.
    void netpbm_file(const Picture& p, const std::string& converter, const std::string& path) const {
        const std::string ppm = file("source.ppm");
        write_file(ppm, ppm_bytes(p));
        ASSERT_EQ(run(converter + " " + ppm + " >" + path), 0) << converter;
    }

    // A click on answer `which` of a two-answer question, where its panel
    // puts the buttons.
    static std::string answer(const std::string& question, const char* answer0, const char* answer1,
                              int which) {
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

    // The window's own bitmap as colour indices, and the screen in its box.
    static std::vector<int> window_pixels(const Window& w) {
        std::vector<int> pixels;
        const _bitmap* b = w.port->portBMap;
        for (int y = 0; y < b->pixHeight; ++y)
            for (int x = 0; x < b->pixWidth; ++x) pixels.push_back(b->rowTable[0][y][x]);
        return pixels;
    }
    static std::vector<int> screen_in_box(const Window& w) {
        std::vector<int> pixels;
        for (int y = w.box.Ymin; y <= w.box.Ymax; ++y)
            for (int x = w.box.Xmin; x <= w.box.Xmax; ++x) pixels.push_back(support::screen_pixel(x, y));
        return pixels;
    }

    // Opens w with a bitmap of its own holding the picture.
    static void open_with(Window& w, const Picture& p) {
        w.width = w.bitmap_width = int16_t(p.width);
        w.height = w.bitmap_height = int16_t(p.height);
        ASSERT_EQ(open_window(&w), 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) w.port->portBMap->rowTable[0][y][x] = uint8_t(p.at(x, y));
        w.refresh(&w);
    }

    support::TempDir dir_;
    std::optional<support::ShownMessages> messages_;
};

}  // namespace front_end_test
