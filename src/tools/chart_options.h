// tessivar-chart's command line: read whole into a ChartOptions value with
// the table of options (chart_options.cpp), checked, and only then applied,
// so a refused command line changes nothing. A new option is one row of the
// table and its field here.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/pdf_pattern.h"
#include "gridding/knitting_gauge.h"
#include "gridding/thread_colors.h"
#include "model/pattern_repeat.h"

extern const char* const kChartUsage;

struct StitchPair {
    int16_t x, y;
};

struct ChartOptions {
    std::string display = "-e:7";
    const char* in = nullptr;
    bool dither = false;
    std::optional<int> colors;
    std::optional<bool> best_colors;  // --choose; unset: as the editor chooses for the picture
    bool stitch_dither = false, clean = false;  // touches on Best colours (gridding/stitch_touches.h)
    std::optional<StitchPair> stitches;
    std::optional<StitchPair> stitch_size;
    const char* source = nullptr;
    bool usage = false;
    bool gridded = false;
    const char* chart = nullptr;
    const char* oxs = nullptr;
    const char* stitch_png = nullptr;  // one pixel per stitch of the gridded source
    ThreadMaker threads = ThreadMaker::none;
    bool snap_threads = false;
    // The chart settings: texts as the output dialog's fields would hold
    // them, and the toggles changed from their present state.
    std::string square_x, square_y, rule_x, rule_y;
    std::optional<uint8_t> symbols, numeric, fill, edges_only, colorbars, grid_lines, rules, dotted, numbering;
    std::vector<int> off;
    // Printing: the table (null: bd.pdt in the current directory) and the
    // answers to the connection and port questions, Local on LPT1 unless told.
    bool print = false;
    const char* pdt = nullptr;
    std::optional<int16_t> port;  // 0 LPT1, 1 LPT2
    bool network = false;
    const char* pdf = nullptr;
    std::optional<int> max_pages;  // of the pattern and the print
    PatternLayout pattern;
    bool pattern_settings = false;
    bool thread_settings = false;
    // Knitting: stitches of the gauge's shape from the picture, squares of it
    // on the chart (unless --square), cells of it in the PDF.
    std::optional<KnittingGauge> gauge;
    // The chart, the PDF and the OXS file tile the gridded source.
    PatternRepeat repeat;
    bool knit_rows = false;  // odd rows numbered on the right  // the cloth count and thread allowance, also for --usage
};

// Reads and checks the arguments into options; an empty text when they are
// good, else the reason (options then as they were).
std::string read_chart_options(int argc, char** argv, ChartOptions& options);

// Sets the program's settings that live outside the options value.
void apply_chart_options(const ChartOptions& options);
