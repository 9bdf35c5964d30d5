// Rendering a chart of 200 x 200 stitches in squares of 8 x 8 with symbols,
// grid and rules into the output window's memory port on the headless
// display, and saving it as PCX. Prints the best of several runs of each.
//   bench_render [RUNS] [DIR]      (RUNS at most 250, 20 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "chart/chart_renderer.h"
#include "imagefiles/pcx.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/metastuf.h"

#include "bench_support.h"

namespace {

constexpr int kStitches = 200;
// Every chart row polls the headless display once, a virtual millisecond
// each, and a minute of polling without a script ends the process.
constexpr int kMostRuns = 250;

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::clamp(argc > 1 ? std::atoi(argv[1]) : 20, 1, kMostRuns);
    const std::string pcx = std::string(argc > 2 ? argv[2] : "/tmp") + "/bench_render.pcx";
    if (!bench::start_headless_kit("-e:7;")) return 1;
    if (!bench::set_up_chart(kStitches)) return 1;
    const double render = bench::best_of(runs, [] { return do_process() == 0; });

    Window& chart = windowarray[kOutputWindow];
    SetPort(chart.port);
    palette_to_PCX(output_palette, 4);
    const double save = bench::best_of(runs, [&] { return pcx_write(pcx.c_str()) == 0; });
    SetPort(theport);

    std::printf("chart of %d x %d stitches in 8 x 8 squares (%d x %d pixels), best of %d (ms)\n", kStitches,
                kStitches, chart.bitmap_width, chart.bitmap_height, runs);
    std::printf("  render into the output port  %7.2f\n", render * 1e3);
    std::printf("  save as PCX                  %7.2f\n", save * 1e3);
    meta_stop();
    return 0;
}
