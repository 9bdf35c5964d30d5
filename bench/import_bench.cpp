// Import processing of a large 16-colour picture (2048 x 2048 by default) to
// 200 x 200 stitches: in memory (the colour analysis, then the gridded
// source), through tessivar-chart on a PCX file, and ImageMagick doing the
// comparable work on the same file (a mode filter over each stitch's block,
// then one sample per stitch). Prints the times and the ratios.
//   bench_import [SIZE] [STITCHES] [DIR]
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gridding/color_analysis.h"
#include "gridding/import_processing.h"
#include "imagefiles/pcx.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

#include "bench_support.h"

namespace {

// Patches of flat colour with noise in them, so that every block has a
// clear most frequent colour and a histogram of several.
void paint(_metaPort* port, int size) {
    SetPort(port);
    std::mt19937 rng(11);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int flat = (x / 37 + y / 53) % 16;
            PenColor(rng() % 4 == 0 ? int32_t(rng() % 16) : flat);
            SetPixel(int16_t(x), int16_t(y));
        }
}

// The floor: one pass over the picture's pixels in memory, read a row at a
// time through the kit and counted by colour index.
bool count_every_pixel(int size) {
    static std::vector<uint8_t> row;
    row.resize(size_t(size));
    int32_t histogram[256] = {};
    for (int y = 0; y < size; ++y) {
        GetPixelRow(0, int16_t(y), int16_t(size), row.data());
        for (const uint8_t p : row) ++histogram[p];
    }
    return histogram[0] + histogram[255] <= size * size;  // kept, so the counting is not optimised away
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 2048;
    const int stitches = argc > 2 ? std::atoi(argv[2]) : 200;
    const std::string dir = argc > 3 ? argv[3] : "/tmp";
    const std::string pcx = dir + "/bench_import.pcx", out = dir + "/bench_import_out.pcx";
    const std::string tool = std::string(TESSIVAR_BINARY_DIR) + "/tessivar-chart";

    if (!bench::start_headless_kit("-e:7;")) return 1;
    messages_on_stderr = true;
    for (int i = 0; i < 16; ++i) load_palette[i] = default_palette[i];

    Window& picture = windowarray[kImportWindow];
    picture.width = picture.bitmap_width = static_cast<int16_t>(size);
    picture.height = picture.bitmap_height = static_cast<int16_t>(size);
    if (open_window(&picture) != 0) return 1;
    paint(picture.port, size);
    SetPort(picture.port);
    palette_to_PCX(load_palette, 4);
    if (pcx_write(pcx.c_str()) != 0) return 1;

    const double pass = bench::best_of(10, [&] { return count_every_pixel(size); });
    const double analysis = bench::best_of(10, [] {
        guess_impconfig();
        return true;
    });
    const double processing = bench::best_of(10, [&] {
        import.stitches_x = import.stitches_y = static_cast<int16_t>(stitches);
        import.stitch_size_x = import.stitch_size_y = static_cast<int16_t>(size / stitches);
        return make_gridded_source() == 0;
    });
    const std::string grid = std::to_string(stitches) + "x" + std::to_string(stitches);
    const double through_tool =
        bench::best_of(3, [&] { return bench::run(tool + " " + pcx + " --stitches " + grid + " --source " + out + " >/dev/null"); });
    const std::string block = std::to_string(size / stitches);
    const double magick = bench::best_of(3, [&] {
        return bench::run("convert " + pcx + " -statistic Mode " + block + "x" + block + " -sample " + grid + "! " + out +
                   " 2>/dev/null");
    });
    close_all_windows();
    meta_stop();

    std::printf("%d x %d, 16 colours, to %d x %d stitches, best of 10 in memory, of 3 outside (seconds)\n", size,
                size, stitches, stitches);
    std::printf("  one pass over the pixels      %7.4f\n", pass);
    std::printf("  colour analysis in memory     %7.4f\n", analysis);
    std::printf("  gridded source in memory      %7.4f   ratio to one pass %.2f\n", processing, processing / pass);
    std::printf("  tessivar-chart, whole road    %7.4f\n", through_tool);
    std::printf("  ImageMagick mode + sample     %7.4f   ratio ours/ImageMagick: in memory %.3f, tool %.3f\n", magick,
                (analysis + processing) / magick, through_tool / magick);
    return 0;
}
