// What every menu command pays for its undo step on a 12-megapixel import:
// the step of a command that changes nothing (the work compared before and
// after it) and of one that changes a chart setting, beside the load of
// the photo into the import window that makes it. Prints the times, the
// ratios to the load and the bytes a step holds while its command runs.
//   bench_undo [WIDTH HEIGHT] [DIR]     (default 4000 x 3000, /tmp)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editing/undo_steps.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/picture_format.h"
#include "model/full_colors.h"
#include "model/out_config.h"
#include "model/shared_state.h"

#include "bench_support.h"

namespace {

size_t held_bytes(const WorkState& work) {
    // The full colours are shared with the import, not held by the step.
    size_t bytes = sizeof work + (work.full_colors.pixels == import_full_colors.pixels ? 0 : work.full_colors.size() * sizeof(Rgb));
    for (const PictureState& picture : work.pictures) bytes += picture.pixels.size();
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 4000, height = argc > 2 ? std::atoi(argv[2]) : 3000;
    const std::string dir = argc > 3 ? argv[3] : argc == 2 ? argv[1] : "/tmp";
    const std::string jpeg = dir + "/bench_undo.jpg";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!bench::run("convert -seed 7 -size " + size + " plasma:fractal -blur 0x2 -quality 90 " + jpeg)) return 1;
    if (!bench::start_headless_kit("-e:7;")) return 1;
    messages_on_stderr = true;

    Window* import_window = &windowarray[kImportWindow];
    const double load = bench::best_of(3, [&] {
        return load_picture(import_window, jpeg.c_str(), PictureFormat::Jpeg, load_palette) == 0;
    });
    const double unchanged = bench::best_of(10, [] {
        run_as_one_step([] {});
        return true;
    });
    const double setting = bench::best_of(10, [] {
        run_as_one_step([] { out_config.symbols = !out_config.symbols; });
        return true;
    });
    const size_t held = held_bytes(capture_work());
    std::printf("%s photo in the import window, undo step of one command, best of 10 (seconds)\n", size.c_str());
    std::printf("  load of the photo (reference)      %8.4f\n", load);
    std::printf("  step of a command changing nothing %8.4f   ratio to the load %.3f\n", unchanged, unchanged / load);
    std::printf("  step of a chart setting changed    %8.4f   ratio to the load %.3f\n", setting, setting / load);
    std::printf("  held while a command runs          %8.1f MB\n", double(held) / (1 << 20));
    std::printf("  undo history                       %8zu steps, %.1f MB\n", undo_history.steps(),
                double(undo_history.bytes()) / (1 << 20));
    close_all_windows();
    meta_stop();
    return 0;
}
