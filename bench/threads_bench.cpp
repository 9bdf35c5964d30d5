// Thread colours and the OXS export for a chart of 200 x 200 stitches in 20
// kept colours, on the headless display: reading a maker's scheme, matching
// the 20 kept colours to its threads by CIEDE2000, building the chart's OXS
// text and saving it through a temporary file. Prints the best of several
// runs of each.
//   bench_threads [RUNS] [DIR]      (RUNS 20 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/oxs_export.h"
#include "gridding/kept_threads.h"
#include "gridding/thread_colors.h"
#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

#include "bench_support.h"

namespace {

constexpr int kStitches = 200;
constexpr int kColors = 20;

// A gridded source of one pixel per stitch in diagonal bands of the 20 kept
// colours, which are spread over the colour cube.
bool open_source() {
    if (!bench::open_source(kStitches, [](int x, int y) { return static_cast<uint8_t>(kept_color_index((x + y) / 7 % kColors)); }))
        return false;
    colormap.count = kColors;
    for (int i = 0; i < kChartColors; ++i) colormap.map[i] = static_cast<int16_t>(kept_color_at(i));  // as loaded
    for (int k = 0; k < kColors; ++k) {
        output_palette[kept_color_index(k)] = {static_cast<uint16_t>((k * 53 % 256) << 8),
                                              static_cast<uint16_t>((k * 97 % 256) << 8),
                                              static_cast<uint16_t>((k * 151 % 256) << 8)};
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);
    const std::string oxs = std::string(argc > 2 ? argv[2] : "/tmp") + "/bench_threads.oxs";
    if (!bench::start_headless_kit("-e:8;") || !open_source()) return 1;  // 20 kept colours need 256

    std::vector<Thread> threads;
    const double load = bench::best_of(runs, [&] {
        std::string error;
        threads = load_threads(ThreadMaker::dmc, &error);
        return error.empty();
    });
    const double match = bench::best_of(runs, [&] { return match_kept_colors(threads).size() == kColors; });

    thread_maker = ThreadMaker::dmc;
    std::string text;
    const double build = bench::best_of(runs, [&] {
        text = oxs_text(current_oxs_chart("bench", threads));
        return !text.empty();
    });
    const double save = bench::best_of(runs, [&] { return save_oxs(oxs.c_str(), "bench") == 0; });

    std::printf("chart of %d x %d stitches in %d kept colours, DMC's %zu threads, best of %d (ms)\n", kStitches,
                kStitches, kColors, threads.size(), runs);
    std::printf("  read the DMC scheme (expat)         %7.2f\n", load * 1e3);
    std::printf("  match 20 kept colours (CIEDE2000)   %7.2f\n", match * 1e3);
    std::printf("  build the OXS text                  %7.2f  (%zu bytes)\n", build * 1e3, text.size());
    std::printf("  save as OXS (threads, text, file)   %7.2f\n", save * 1e3);
    meta_stop();
    return 0;
}
