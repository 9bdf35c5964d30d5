// What the benchmarks share: the kit started as the editor starts it on the
// headless display, the best time of several runs, a gridded source window
// of one pixel per stitch, and the chart settings drawn from it.
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "chart/vekfont.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "startup/metainit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace bench {

// meta_init on the headless display with the given switches ("-e:7;").
inline bool start_headless_kit(const char* switches) {
    setenv("METADISPLAY", "headless", 1);
    setenv("METAPARM", switches, 1);
    static char name[] = "bench";
    static char* args[] = {name, nullptr};
    return meta_init(1, args) == 0;
}

// Runs a shell command; whether it ended with status 0.
inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// The best wall time in seconds of runs of work, as the machine is shared; a
// failed run ends the benchmark with the system's last message.
inline double best_of(int runs, const std::function<bool()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!work()) {
            std::fprintf(stderr, "bench: a run failed: %s\n", msg);
            std::exit(1);
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Opens the gridded source window as stitches x stitches stitches of one
// pixel, pixel (x, y) taking the colour index pixel_at(x, y).
inline bool open_source(int stitches, const std::function<uint8_t(int, int)>& pixel_at) {
    Window& source = windowarray[kSourceWindow];
    source.width = source.bitmap_width = static_cast<int16_t>(stitches);
    source.height = source.bitmap_height = static_cast<int16_t>(stitches);
    if (open_window(&source) != 0) return false;
    for (int y = 0; y < stitches; ++y)
        for (int x = 0; x < stitches; ++x) source.port->portBMap->rowTable[0][y][x] = pixel_at(x, y);
    const auto n = static_cast<int16_t>(stitches);
    reduced = {n, n, 1, 1, n, n, 0, 0, 0};
    return true;
}

// Patches of twelve kept colours with single stitches of other colours
// strewn in, so that edges and interiors both occur.
inline uint8_t patches_of_twelve(int x, int y) {
    const int patch = (x / 7 + y / 5) % 12;
    return static_cast<uint8_t>(2 + ((x * y) % 17 == 0 ? (patch + 5) % 12 : patch));
}

// The chart fonts, the default output palette and a source of stitches x
// stitches patches_of_twelve, to be drawn in squares of 8 x 8 with grid,
// rules, symbols and numbering.
inline bool set_up_chart(int stitches) {
    if (image_to_bitmap(&numbers_image, &numbers_font) || image_to_bitmap(&symbols_image, &symbols_font)) return false;
    std::copy(default_palette, default_palette + 16, output_palette);
    if (!open_source(stitches, patches_of_twelve)) return false;
    output.stitch_size_x = output.stitch_size_y = 8;
    output.grid_lines = 1;
    out_config.symbols = 1;
    out_config.grid_rules = 1;
    out_config.numbering = 1;
    return true;
}

}  // namespace bench
