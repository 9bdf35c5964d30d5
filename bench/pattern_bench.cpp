// Writing the PDF pattern of a chart of 200 x 200 stitches in 20 colours
// (patches with single stitches of other colours strewn in, as
// bench_render's source) on pages of the default 50 x 70 stitches. Prints
// the best of several runs and the file's size.
//   bench_pattern [RUNS] [DIR]      (RUNS 10 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "chart/symbol_characters.h"
#include "chart/pdf_pattern.h"

#include "bench_support.h"

namespace {

constexpr int kStitches = 200;
constexpr int kColors = 20;

PatternChart bench_chart() {
    PatternChart chart;
    chart.title = "bench";
    chart.stitches_x = chart.stitches_y = kStitches;
    for (int k = 0; k < kColors; ++k)
        chart.colors.push_back({static_cast<uint8_t>(k * 12), static_cast<uint8_t>(255 - k * 9),
                                static_cast<uint8_t>((k * 67) % 256), symbol_character(k), std::to_string(300 + k),
                                "Thread " + std::to_string(k)});
    for (int y = 0; y < kStitches; ++y)
        for (int x = 0; x < kStitches; ++x) {
            const int patch = (x / 7 + y / 5) % kColors;
            chart.cells.push_back((x * y) % 17 == 0 ? (patch + 5) % kColors : patch);
        }
    return chart;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
    const std::string pdf = std::string(argc > 2 ? argv[2] : "/tmp") + "/bench_pattern.pdf";
    const PatternChart chart = bench_chart();
    const PatternLayout layout;
    const double best = bench::best_of(runs, [&] { return write_pdf_pattern(pdf.c_str(), chart, layout) == 0; });
    std::printf("PDF pattern of %d x %d stitches, %d colours: %.1f ms (best of %d), %ju bytes\n", kStitches,
                kStitches, kColors, best * 1000, runs, static_cast<uintmax_t>(std::filesystem::file_size(pdf)));
    return 0;
}
