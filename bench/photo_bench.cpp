// The editor's part of the photo road: what Load Ungridded Import does
// between the file requester and the "Import Color Reduction" dialog (the
// picture loaded into the import window at its size and reduced to the
// display's colours, then the colour analysis), on the headless display.
// Prints the best time of the runs in seconds.
//   bench_photo PICTURE [RUNS] [SWITCHES]      (default 3 runs, "-e:7;")
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gridding/color_analysis.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/picture_format.h"
#include "model/shared_state.h"

#include "bench_support.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_photo PICTURE [RUNS] [SWITCHES]\n");
        return 2;
    }
    const char* path = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    if (!bench::start_headless_kit(argc > 3 ? argv[3] : "-e:7;")) return 1;
    messages_on_stderr = true;
    const char* dot = std::strrchr(path, '.');
    const PictureFormat format = picture_format(dot ? dot : "");
    const double load = bench::best_of(runs, [&] {
        if (load_picture(&windowarray[kImportWindow], path, format, load_palette) != 0) return false;
        guess_impconfig();
        return true;
    });
    close_all_windows();
    meta_stop();
    std::printf("editor load to colour reduction %.4f\n", load);
    return 0;
}
