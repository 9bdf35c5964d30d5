// The chart as an OXS file, the open cross-stitch XML exchange that pattern
// programs read: its size, title and cloth count, a palette of the cloth and
// one entry per kept colour, one full stitch per stitch of the gridded
// source and its back stitches. Part stitches have no counterpart here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chart/stitch_colors.h"
#include "gridding/thread_colors.h"
#include "model/back_stitches.h"

struct OxsColor {
    std::string number;  // maker and thread number, "DMC 310"; empty without a maker
    std::string name;
    uint8_t red, green, blue;
    char32_t symbol;  // 0: none
};

struct OxsChart {
    std::string title;
    int width = 0, height = 0;  // stitches
    int stitches_per_inch = 14;
    std::vector<OxsColor> colors;  // palette entries 1 onward
    // Row by row from the top: the entry of colors each stitch has, -1 for
    // bare cloth.
    std::vector<int> stitches;
    // Their `kept` is the entry of colors each is sewn in.
    std::vector<BackStitch> back_stitches;
};

// The file's text (UTF-8). Texts are escaped, and bytes that are not UTF-8
// become "?", so any title gives a well-formed file.
std::string oxs_text(const OxsChart& chart);

// The chart of the gridded source window or of the output chart: its
// stitches, the source's back stitches, the kept colours with their symbols
// and the nearest of threads (thread_maker's, as read by the caller; none for
// no maker) to each.
OxsChart current_oxs_chart(const std::string& title, const std::vector<Thread>& threads,
                           PieceStitches from = PieceStitches::kGriddedSource);

// Whether a file name ends in .oxs, in any case.
bool is_oxs_path(const char* path);
// Writes the chart of from to path through a temporary file, titled by the
// base name of title_path (the picture it was made from), naming the
// threads thread_maker's threads, which it reads first; 0 written, 1 failed
// (shown). Written, the windows whose whole work the file holds (their
// stitches each a kept colour or white for the cloth, the same as the
// file's; the source's only when it is not repeated) have none unsaved.
uint8_t save_oxs(const char* path, const char* title_path, PieceStitches from = PieceStitches::kGriddedSource);
// As above with thread_maker's threads already read.
uint8_t save_oxs(const char* path, const char* title_path, const std::vector<Thread>& threads,
                 PieceStitches from = PieceStitches::kGriddedSource);
