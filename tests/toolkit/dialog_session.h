// Fixture for the dialog controls: the graphics kit running in the test on
// the headless display, brought into the program's working state (screen
// port, font cell, palette, pointer, event queue), with helpers to script
// the user and to look at the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "support/headless_session.h"
#include "support/png_reader.h"
#include "toolkit/gadget.h"
#include "toolkit/metastuf.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit_ = std::make_unique<support::HeadlessSession>();
        metastatus |= kMetaGraphics;  // started by the session: keep its display
        meta_init(0, nullptr);
    }
    void TearDown() override
    {
        kit_.reset();
        metastatus = 0;
    }

    // Event script lines the code under test will find when it polls.
    void script(const std::string& lines) { kit_->script(lines); }
    // A scripted click at a point.
    static std::string click(int x, int y) { return at("click", x, y); }
    static std::string move(int x, int y) { return at("move", x, y); }
    static std::string click_on(const Gadget& g) { return click(mid_x(g), mid_y(g)); }
    static std::string move_to(const Gadget& g) { return move(mid_x(g), mid_y(g)); }
    static int mid_x(const Gadget& g) { return (g.rect.Xmin + g.rect.Xmax) / 2; }
    static int mid_y(const Gadget& g) { return (g.rect.Ymin + g.rect.Ymax) / 2; }

    // Waits for the next queued event (a press or a key) and leaves it in evnt.
    static void take_event()
    {
        while (!get_event_pt()) {
        }
    }
    static int32_t pixel(int x, int y)
    {
        SetPort(theport);
        return GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }

    // A file in the session's scratch directory.
    std::string file(const std::string& name) const { return kit_->dir().file(name); }
    // Writes the screen as shown to a PNG file now.
    void shoot(const std::string& path)
    {
        script("shot " + path + "\n");
        for (int i = 0; i < 4; ++i)
            get_event_pt();
    }
    static support::RgbImage read_png(const std::string& path)
    {
        return support::read_png(path);
    }
    // Whether the w x h area at (ax, ay) of a looks as the one at (bx, by) of b.
    static bool same_area(const support::RgbImage& a, int ax, int ay, const support::RgbImage& b,
                          int bx, int by, int w, int h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!(a.at(ax + x, ay + y) == b.at(bx + x, by + y)))
                    return false;
        return true;
    }

private:
    static std::string at(const char* what, int x, int y)
    {
        char line[48];
        std::snprintf(line, sizeof line, "%s %d %d\n", what, x, y);
        return line;
    }
    std::unique_ptr<support::HeadlessSession> kit_;
};
