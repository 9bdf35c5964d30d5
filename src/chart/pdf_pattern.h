// The chart as a PDF pattern to print at home: a key page (each colour's
// symbol, swatch, thread and stitch count, and the size of the work on the
// cloth, the thread to buy), then the chart cut into pages, drawn as vector lines with the
// symbols as text of an embedded DejaVu Sans.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chart/thread_amounts.h"

// One colour of the pattern, as its key lists it.
struct PatternColor {
    uint8_t red, green, blue;
    char32_t symbol;            // 0: none
    std::string thread_number;  // may be empty
    std::string thread_name;    // may be empty
};

struct PatternChart {
    std::string title;
    int stitches_x = 0, stitches_y = 0;
    // By row from the top, then column: an index into colors, or -1 for a
    // stitch left unstitched.
    std::vector<int> cells;
    std::vector<PatternColor> colors;  // at most kMaxKeptColors, as the chart has
    // Straight lines between stitch corners ((0, 0) the top-left), their
    // colour an index into colors.
    struct Line {
        int x1, y1, x2, y2, color;
    };
    std::vector<Line> back_stitches;
    bool fill_colors = true;  // squares in their colours, else white
    bool rules = true;        // heavier lines every rule_x / rule_y stitches
    int rule_x = 10, rule_y = 10;
    // A repeat's size in stitches, its borders drawn heavier; 0: no repeats.
    int repeat_x = 0, repeat_y = 0;
    // Knitting rows: odd rows numbered on the right, even ones on the left.
    bool knit_rows = false;
};

struct PatternLayout {
    int page_stitches_x = 50, page_stitches_y = 70;  // at most, per page
    int overlap = 2;            // rows and columns repeated on the next page
    double cloth_count = 14;    // stitches per inch
    ThreadAllowance thread;
    double cell_aspect = 1;     // a cell's width to its height, as the chart's squares
    // A knitting gauge, stitches and rows to 10 cm (0: none): the key gives
    // the knitted size from it instead of the cloth's.
    int gauge_stitches = 0, gauge_rows = 0;
};

// Page geometry in points (1/72 inch), on A4 portrait. A chart page holds a
// two-line heading, then the column numbers above and the row numbers left
// of the grid, with a band between numbers and grid that is shaded beside
// the rows and columns the page repeats from the page before. The grid's
// squares are as large as the page's stitches allow, at most kMostSquare.
namespace pattern_page {
constexpr double kWidth = 595.276, kHeight = 841.890;
constexpr double kMargin = 36;
constexpr double kHeading = 40;       // the heading's height
constexpr double kNumbers = 24;       // width of the row numbers' column
constexpr double kNumberLine = 12;    // height of the column numbers' line
constexpr double kBand = 5;           // the repeat band
constexpr double kGridLeft = kMargin + kNumbers + kBand;
constexpr double kGridTop = kMargin + kHeading + kNumberLine + kBand;
constexpr double kMostSquare = 20;
}  // namespace pattern_page

// The same pages as PDF, or as PostScript (cairo's PostScript surface) for
// a printer that takes nothing else.
enum class PatternFormat { pdf, postscript };

// Writes the pattern to the file name, through a temporary file that takes
// its place when whole; a pattern of more than max_output_pages pages is
// refused before anything is drawn. 0 written; 1 not, with the reason in msg.
uint8_t write_pdf_pattern(const char* name, const PatternChart& chart, const PatternLayout& layout,
                          PatternFormat format = PatternFormat::pdf);
