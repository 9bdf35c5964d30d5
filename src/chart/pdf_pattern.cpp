/*
 * Writes a stitch chart as a PDF or PostScript pattern through cairo: a key page with thread
 * amounts, then the chart cut into overlapping pages. The chart and settings are checked first,
 * then the font is loaded, and only then is the output file begun. A writer object draws the pages
 * on one cairo context, whose output streams into that file. The file is committed after cairo has
 * finished without an error. Each refusal or failure returns 1 with its reason in msg.
 */
#include "chart/pdf_pattern.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "chart/pattern_pages.h"
#include "chart/symbol_characters.h"
#include "imagefiles/output_file.h"
#include "model/page_limit.h"
#include "model/shared_state.h"
#include "toolkit/message.h"

namespace {

using namespace pattern_page;

// Debian's fonts-dejavu-core; embedded (as a subset) in every pattern.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr double kCmPerInch = 2.54;
// A colour whose 8-bit channels add up to less than this is dark, as the
// chart judges its 16-bit ones (3 x 32767).
constexpr int kDarkBelow = 384;
constexpr double kNumberSize = 7;
constexpr double kLeastLabelGap = 16;  // points between two row or column numbers
constexpr double kThinLine = 0.4, kRuleLine = 1.0, kFrameLine = 1.2;
// On cairo's scale from 0, black, to 1, white, so the thin grid lines are darker than the bands.
constexpr double kGridGrey = 0.35, kBandGrey = 0.6;
constexpr double kBackStitchLine = 1.6;  // at least; heavier than the rules
constexpr double kAmountColumn = 50;
// Twice the frame's 1.2, so that a border between repeats still shows where it falls on the frame.
constexpr double kRepeatLine = 2.4;     // between the key's right-aligned figures

// One deleter for the three cairo types, picked by overload. Each call gives up one reference, so
// an object lives on while cairo itself still holds it.
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    void operator()(cairo_font_face_t* f) const { cairo_font_face_destroy(f); }
};
using Context = std::unique_ptr<cairo_t, CairoDeleter>;
using Surface = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using FontFace = std::unique_ptr<cairo_font_face_t, CairoDeleter>;

// The font face of DejaVu Sans; null, with the reason in msg, when it cannot
// be had. Cairo may keep a face after we let it go, so the FreeType face is
// released with cairo's, and the library lives for the whole run.
FontFace load_font() {
    static FT_Library library = nullptr;
    // Started once and shared by later calls. After a failure the pointer is set back to null, so
    // the next call tries again.
    if (!library && FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        std::snprintf(msg, kMsgSize, "The font engine cannot be started");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, kFontFile, 0, &face) != 0) {
        std::snprintf(msg, kMsgSize, "The font %s cannot be read", kFontFile);
        return nullptr;
    }
    FontFace font(cairo_ft_font_face_create_for_ft_face(face, 0));
    // Cairo tells user data apart by the key's address, so the key is static and its content does
    // not matter.
    static const cairo_user_data_key_t key{};
    if (cairo_font_face_set_user_data(font.get(), &key, face,
                                      [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); }) != CAIRO_STATUS_SUCCESS) {
        // Until the user data is attached the FreeType face belongs to this function, and cairo
        // would not release it. Once attached, the callback above does, when cairo drops its last
        // reference to the font.
        FT_Done_Face(face);
        std::snprintf(msg, kMsgSize, "No memory for the pattern's font");
        return nullptr;
    }
    return font;
}

// Cairo's sink for finished output. A short write, as on a full disk, is returned as an error that
// stays in the surface's status, where write_pdf_pattern finds it.
cairo_status_t write_to_file(void* file, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

// The pages' surface, writing to file, with the title where the format keeps it.
Surface pattern_surface(PatternFormat format, std::FILE* file, const std::string& title) {
    if (format == PatternFormat::postscript) {
        Surface surface(cairo_ps_surface_create_for_stream(write_to_file, file, kWidth, kHeight));
        // A DSC comment is a line of printable ASCII.
        std::string line = "%%Title: ";
        for (const char c : title) line += c >= ' ' && c <= '~' ? c : '?';
        cairo_ps_surface_dsc_comment(surface.get(), line.c_str());
        return surface;
    }
    Surface surface(cairo_pdf_surface_create_for_stream(write_to_file, file, kWidth, kHeight));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, valid_utf8(title).c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Tessivar Stitch Editor");
    return surface;
}

// Decides between white and black symbols on filled squares. The channels weigh the same: pure
// red, 255, is dark, while yellow, 510, is not.
bool is_dark(const PatternColor& c) { return c.red + c.green + c.blue < kDarkBelow; }

void set_colour(cairo_t* cr, const PatternColor& c) {
    cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

// Every `step` stitches, the step grown in whole multiples until two
// numbers stand at least kLeastLabelGap apart.
int label_step(int base, double square) {
    // With base 10 and squares of 1.2 points, numbers would stand 12 points apart; 16 / 12 rounds
    // up to 2, so the step is 20. Whole multiples keep the numbers in step with the heavy rules.
    // Both arguments must be above 0.
    if (base * square >= kLeastLabelGap) return base;
    return base * static_cast<int>(std::ceil(kLeastLabelGap / (base * square)));
}

// Counts stitches of each colour, by index into chart.colors.
std::vector<long> stitch_counts(const PatternChart& chart) {
    // Counted over the whole chart and not page by page, so stitches repeated on a second page
    // count once. Bare cloth, -1, is skipped.
    std::vector<long> counts(chart.colors.size());
    for (const int c : chart.cells)
        if (c >= 0 && static_cast<size_t>(c) < counts.size()) ++counts[c];
    return counts;
}

// The length of each colour's back stitches, in stitch sides.
std::vector<double> back_stitch_lengths(const PatternChart& chart) {
    // Straight distance between the two ends: across one square's diagonal it is 1.41, and 3
    // across by 4 down gives 5. The colours index the vector unchecked, as write_pdf_pattern has
    // already refused lines without one.
    std::vector<double> lengths(chart.colors.size());
    for (const PatternChart::Line& l : chart.back_stitches)
        lengths[size_t(l.color)] += std::hypot(l.x2 - l.x1, l.y2 - l.y1);
    return lengths;
}

// Draws the key page and the chart pages on a context whose font face and options are already set.
// It keeps references to the chart and layout, so both must outlive it, and it relies on the
// checks of write_pdf_pattern for sizes, colours and divisors. Spans, counts and square size are
// worked out once in the constructor and shared by the pages.
class PatternWriter {
public:
    PatternWriter(cairo_t* cr, const PatternChart& chart, const PatternLayout& layout)
        : cr_(cr), chart_(chart), layout_(layout), counts_(stitch_counts(chart)),
          back_lengths_(back_stitch_lengths(chart)),
          columns_(page_spans(chart.stitches_x, layout.page_stitches_x, layout.overlap)),
          rows_(page_spans(chart.stitches_y, layout.page_stitches_y, layout.overlap)) {
        // A chart smaller than a page is measured by its own size, so that its squares can grow. A
        // larger one is measured by a full page, and a shorter last page keeps the same square
        // size.
        const int across = std::min(layout.page_stitches_x, chart.stitches_x);
        const int down = std::min(layout.page_stitches_y, chart.stitches_y);
        // The cell's longer side at most kMostSquare, its shape the chart's.
        const double aspect = layout.cell_aspect;
        // Knitting charts number their odd rows on the right, so the room for numbers and band is
        // taken off on that side too.
        const double right_numbers = chart.knit_rows ? kNumbers + kBand : 0;
        // The smallest of three heights: the one that keeps the longer side within kMostSquare,
        // the one that fits the width and the one that fits the height. With an aspect of 1.5 the
        // height stops at kMostSquare / 1.5, so the width is kMostSquare; below 1 the height is
        // the longer side and is limited directly.
        cell_h_ = std::min({kMostSquare / std::max(aspect, 1.0),
                            (kWidth - kMargin - kGridLeft - right_numbers) / (across * aspect),
                            (kHeight - kMargin - kGridTop) / down});
        cell_w_ = cell_h_ * aspect;
    }

    // The key comes first and is not in the page numbers. Chart pages then run from left to right,
    // one row of pages after another from the top.
    void write() {
        key_page();
        const int pages = static_cast<int>(rows_.size() * columns_.size());
        int page = 0;
        for (const PageSpan& rows : rows_)
            for (const PageSpan& columns : columns_) chart_page(++page, pages, rows, columns);
    }

private:
    std::string title() const { return chart_.title.empty() ? "Pattern" : chart_.title; }

    // x is the left end and y the baseline. The colour is whatever the context holds, so callers
    // set it first.
    void text_at(double x, double y, double size, const std::string& text) {
        cairo_set_font_size(cr_, size);
        show_valid_text(x, y, valid_utf8(text));
    }
    // x is the text's right end (align 1) or its middle (align 0.5).
    void aligned_text(double x, double y, double size, const std::string& text, double align) {
        // The size must be set before the measuring, which uses the context's current font. With
        // an advance of 30, align 1 starts the text 30 points left of x, 0.5 starts it 15 left,
        // and 0 at x itself.
        cairo_set_font_size(cr_, size);
        const std::string valid = valid_utf8(text);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, valid.c_str(), &e);
        show_valid_text(x - e.x_advance * align, y, valid);
    }
    // The font engine refuses a text that is not UTF-8: callers pass it through valid_utf8.
    void show_valid_text(double x, double y, const std::string& valid) {
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, valid.c_str());
    }

    // A symbol centred in the square at (x, y) of the given side.
    void symbol_in_square(double x, double y, double side, const PatternColor& c) {
        if (chart_.fill_colors) {
            set_colour(cr_, c);
            cairo_rectangle(cr_, x, y, side, side);
            cairo_fill(cr_);
        }
        const std::string text = to_utf8(c.symbol);
        if (!text.empty()) {
            // White is used only over a dark fill; without fills the symbol stands on paper and
            // must be black. The bool serves as the channel value, 1 or 0.
            const bool white = chart_.fill_colors && is_dark(c);
            cairo_set_source_rgb(cr_, white, white, white);
            cairo_set_font_size(cr_, side * 0.8);
            cairo_text_extents_t e;
            cairo_text_extents(cr_, text.c_str(), &e);
            // Centres the ink of the glyph, not its advance. With side 16, a bearing of 1 and a
            // width of 8, the origin moves 3 to the right and the ink runs from 4 to 12, leaving 4
            // on both sides.
            cairo_move_to(cr_, x + side / 2 - e.x_bearing - e.width / 2, y + side / 2 - e.y_bearing - e.height / 2);
            cairo_show_text(cr_, text.c_str());
        }
        // The context keeps this grey afterwards, so a caller must set its own colour before
        // drawing text.
        cairo_set_source_rgb(cr_, kGridGrey, kGridGrey, kGridGrey);
        cairo_set_line_width(cr_, kThinLine);
        cairo_rectangle(cr_, x, y, side, side);
        cairo_stroke(cr_);
    }

    // Works down the page with y as the current baseline: headings, one row for each colour, then
    // the assumptions and totals. The number of rows is bounded by the colour limit that
    // write_pdf_pattern enforces.
    void key_page() {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        text_at(kMargin, kMargin + 14, 14, title());
        text_at(kMargin, kMargin + 34, 11, "Key");
        constexpr double kRow = 22, kSquare = 16;
        constexpr double kSwatchX = kMargin + 44, kNumberX = kMargin + 96, kNameX = kMargin + 160;
        // Right end of the last figure column; the other two end 50 and 100 points to its left,
        // and figures are aligned to those ends.
        const double count_x = kWidth - kMargin;
        double y = kMargin + 60;
        text_at(kMargin, y, 9, "Symbol");
        text_at(kSwatchX, y, 9, "Colour");
        text_at(kNumberX, y, 9, "Thread");
        text_at(kNameX, y, 9, "Name");
        aligned_text(count_x - 2 * kAmountColumn, y, 9, "Stitches", 1);
        aligned_text(count_x - kAmountColumn, y, 9, "Skein m", 1);
        aligned_text(count_x, y, 9, "Skeins", 1);
        long total = 0;
        for (size_t i = 0; i < chart_.colors.size(); ++i) {
            const PatternColor& c = chart_.colors[i];
            // Rows are 22 points high and begin 8 below the headings' baseline: the third colour,
            // i = 2, has its top 52 points below it.
            const double top = y + 8 + i * kRow;
            symbol_in_square(kMargin + 8, top, kSquare, c);
            set_colour(cr_, c);
            cairo_rectangle(cr_, kSwatchX, top, 32, kSquare);
            // The path is kept after the fill so that the stroke below can outline the same
            // rectangle.
            cairo_fill_preserve(cr_);
            cairo_set_source_rgb(cr_, 0, 0, 0);
            cairo_set_line_width(cr_, kThinLine);
            cairo_stroke(cr_);
            const double base = top + 12;
            text_at(kNumberX, base, 10, c.thread_number);
            text_at(kNameX, base, 10, c.thread_name);
            // The sample starts 4 points right of the 32 point swatch and runs 12, so it ends
            // before the thread number begins at 52. Colours without back stitches get none.
            if (back_lengths_[i] > 0) back_stitch_sample(kSwatchX + 36, top + kSquare / 2, c);
            aligned_text(count_x - 2 * kAmountColumn, base, 10, std::to_string(counts_[i]), 1);
            const ThreadAmount amount =
                thread_amount(counts_[i], back_lengths_[i], layout_.cloth_count, layout_.thread);
            char figure[32];
            std::snprintf(figure, sizeof figure, "%.1f", amount.metres);
            aligned_text(count_x - kAmountColumn, base, 10, figure, 1);
            aligned_text(count_x, base, 10, std::to_string(amount.skeins), 1);
            // Full stitches only; back stitches enter the thread amounts but not this total.
            total += counts_[i];
        }
        // Moves past the rows just drawn: ten colours take 8 + 220 + 14 = 242 points.
        y += 8 + chart_.colors.size() * kRow + 14;
        cairo_set_source_rgb(cr_, 0, 0, 0);
        text_at(kMargin, y, 8, thread_assumptions(layout_.cloth_count, layout_.thread));
        if (!chart_.back_stitches.empty())
            text_at(kMargin, y += 11, 8, "A line beside a colour: its back stitches, drawn over the chart.");
        y += 20;
        char line[200];
        std::snprintf(line, sizeof line, "Stitches in all: %ld", total);
        text_at(kMargin, y, 10, line);
        std::snprintf(line, sizeof line, "Chart: %d x %d stitches", chart_.stitches_x, chart_.stitches_y);
        text_at(kMargin, y += 16, 10, line);
        // On 14-count cloth this is 5.51 stitches to the centimetre, so 140 stitches measure 25.4
        // cm.
        const double per_cm = layout_.cloth_count / kCmPerInch;
        // The knitted size needs both gauges; if either is 0 the size comes from the cloth count.
        // At 22 stitches to 10 cm, 110 stitches are 50.0 cm wide.
        if (layout_.gauge_stitches > 0 && layout_.gauge_rows > 0)
            std::snprintf(line, sizeof line, "Knitted at %d stitches and %d rows to 10 cm: %.1f x %.1f cm",
                          layout_.gauge_stitches, layout_.gauge_rows, chart_.stitches_x * 10.0 / layout_.gauge_stitches,
                          chart_.stitches_y * 10.0 / layout_.gauge_rows);
        else
            std::snprintf(line, sizeof line, "On %g-count cloth (%g stitches per inch): %.1f x %.1f cm",
                          layout_.cloth_count, layout_.cloth_count, chart_.stitches_x / per_cm,
                          chart_.stitches_y / per_cm);
        text_at(kMargin, y += 16, 10, line);
        std::snprintf(line, sizeof line, "Chart pages: %zu across, %zu down, of at most %d x %d stitches",
                      columns_.size(), rows_.size(), layout_.page_stitches_x, layout_.page_stitches_y);
        text_at(kMargin, y += 16, 10, line);
        text_at(kMargin, y += 16, 10,
                "Shaded bands beside the numbers mark the rows and columns repeated from the page before.");
        text_at(kMargin, y += 16, 10,
                chart_.knit_rows ? "Rows are numbered from the bottom, odd rows on the right, even rows on the left; "
                                   "columns from the left."
                                 : "Rows are numbered from the bottom, columns from the left.");
        // Ends the page and leaves an empty one for what is drawn next, so each page must finish
        // with this call.
        cairo_show_page(cr_);
    }

    // A short line of a colour's back stitch, from (x, y) rightwards.
    void back_stitch_sample(double x, double y, const PatternColor& c) {
        set_colour(cr_, c);
        cairo_set_line_width(cr_, kBackStitchLine);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr_, x, y);
        cairo_line_to(cr_, x + 12, y);
        cairo_stroke(cr_);
        // The cap style lives in the context, so it is set back to keep the strokes drawn later
        // square at their ends.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    }

    // Every back stitch over the page's part of the grid, cut at its edges,
    // a quarter of a square wide (and always heavier than the rules).
    void draw_back_stitches(const PageSpan& rows, const PageSpan& columns) {
        if (chart_.back_stitches.empty()) return;
        // Saved because the clip can be lifted only by the restore, which also brings back the
        // line width and caps.
        cairo_save(cr_);
        cairo_rectangle(cr_, left(0), top(0), columns.count * cell_w_, rows.count * cell_h_);
        cairo_clip(cr_);
        // A quarter of the shorter side: squares of 10 points give 2.5, while squares of 5 give
        // 1.25, which is raised to 1.6.
        cairo_set_line_width(cr_, std::max(kBackStitchLine, std::min(cell_w_, cell_h_) / 4));
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        for (const PatternChart::Line& l : chart_.back_stitches) {
            set_colour(cr_, chart_.colors[size_t(l.color)]);
            // Ends are taken relative to the page's first stitch and may fall outside it, even
            // below 0. The clip cuts them, so a line that crosses a page break shows its part on
            // both pages.
            cairo_move_to(cr_, left(l.x1 - columns.first), top(l.y1 - rows.first));
            cairo_line_to(cr_, left(l.x2 - columns.first), top(l.y2 - rows.first));
            cairo_stroke(cr_);
        }
        cairo_restore(cr_);
    }

    void chart_page(int page, int pages, const PageSpan& rows, const PageSpan& columns) {
        // Rows are stored from the top but numbered from the bottom: in a chart of 100 rows, a
        // page that starts at stored row 60 with 40 rows shows 40 at its top and 1 at its foot.
        const int last_row_number = chart_.stitches_y - rows.first;  // the page's top row
        char line[200];
        cairo_set_source_rgb(cr_, 0, 0, 0);
        std::snprintf(line, sizeof line, "%s  chart page %d of %d", title().c_str(), page, pages);
        text_at(kMargin, kMargin + 12, 12, line);
        std::snprintf(line, sizeof line, "Columns %d-%d, rows %d-%d of %d x %d stitches", columns.first + 1,
                      columns.first + columns.count, last_row_number - rows.count + 1, last_row_number,
                      chart_.stitches_x, chart_.stitches_y);
        text_at(kMargin, kMargin + 28, 9, line);

        // The order is the layering: fills lie lowest, symbols over them, then the grid, so that
        // its lines are not covered by fills, and the back stitches on top. The steps set their
        // own colours and so do not depend on the one before for that.
        fill_squares(rows, columns);
        draw_symbols(rows, columns);
        draw_grid(rows, columns);
        draw_back_stitches(rows, columns);
        repeat_bands(rows, columns);
        numbers(rows, columns);
        cairo_show_page(cr_);
    }

    // Takes rows from the top and columns from the left of the whole chart, not of the page, and
    // gives -1 for bare cloth. There is no bounds check: the page spans must stay within the
    // chart.
    int cell(int row, int column) const { return chart_.cells[static_cast<size_t>(row) * chart_.stitches_x + column]; }
    // Position of a grid line as well as of a square: left(columns.count) is the page's right
    // edge, and a negative j lies left of the grid.
    double left(int j) const { return kGridLeft + j * cell_w_; }
    double top(int i) const { return kGridTop + i * cell_h_; }

    // Each colour in one path, a run of equal squares in one rectangle.
    void fill_squares(const PageSpan& rows, const PageSpan& columns) {
        if (!chart_.fill_colors) return;
        for (size_t k = 0; k < chart_.colors.size(); ++k) {
            for (int i = 0; i < rows.count; ++i)
                for (int j = 0; j < columns.count;) {
                    if (cell(rows.first + i, columns.first + j) != static_cast<int>(k)) {
                        ++j;
                        continue;
                    }
                    // j moves on to the end of the run: three equal squares at columns 4 to 6
                    // become one rectangle three squares wide. Both branches advance j, which the
                    // loop head does not.
                    const int start = j;
                    while (j < columns.count && cell(rows.first + i, columns.first + j) == static_cast<int>(k)) ++j;
                    cairo_rectangle(cr_, left(start), top(i), (j - start) * cell_w_, cell_h_);
                }
            set_colour(cr_, chart_.colors[k]);
            cairo_fill(cr_);
        }
    }

    // Each colour's symbol is one glyph, placed in all its squares at once.
    void draw_symbols(const PageSpan& rows, const PageSpan& columns) {
        cairo_set_font_size(cr_, std::min(cell_w_, cell_h_) * 0.8);
        // Must follow the size setting, since it is the font at that size. The context owns it, so
        // it is not released here.
        cairo_scaled_font_t* font = cairo_get_scaled_font(cr_);
        std::vector<cairo_glyph_t> placed;
        for (size_t k = 0; k < chart_.colors.size(); ++k) {
            const PatternColor& c = chart_.colors[k];
            const std::string text = to_utf8(c.symbol);
            if (text.empty()) continue;
            cairo_glyph_t* glyphs = nullptr;
            int count = 0;
            // With glyphs null, cairo allocates the array itself, so it is given back with
            // cairo_glyph_free below.
            if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text.c_str(), -1, &glyphs, &count, nullptr, nullptr,
                                                 nullptr) != CAIRO_STATUS_SUCCESS)
                continue;
            if (count == 1) {
                cairo_text_extents_t e;
                cairo_scaled_font_glyph_extents(font, glyphs, 1, &e);
                // The shift from a square's corner to the glyph's origin is the same in all
                // squares, so the glyph is measured once for each colour.
                const double dx = cell_w_ / 2 - e.x_bearing - e.width / 2;
                const double dy = cell_h_ / 2 - e.y_bearing - e.height / 2;
                placed.clear();
                for (int i = 0; i < rows.count; ++i)
                    for (int j = 0; j < columns.count; ++j)
                        if (cell(rows.first + i, columns.first + j) == static_cast<int>(k))
                            placed.push_back({glyphs[0].index, left(j) + dx, top(i) + dy});
                const bool white = chart_.fill_colors && is_dark(c);
                cairo_set_source_rgb(cr_, white, white, white);
                cairo_show_glyphs(cr_, placed.data(), static_cast<int>(placed.size()));
            }
            cairo_glyph_free(glyphs);
        }
    }

    // Thin lines between all squares, heavier rules every rule_x columns
    // counted from the left edge and every rule_y rows from the bottom edge,
    // as the chart counts them, and a frame round the page's part.
    void draw_grid(const PageSpan& rows, const PageSpan& columns) {
        const double x0 = left(0), x1 = left(columns.count), y0 = top(0), y1 = top(rows.count);
        // Thin lines go first so that the heavy ones cover them where they cross. With rules off,
        // the test makes all the lines thin and the second pass draws none.
        for (const bool heavy : {false, true}) {
            for (int j = 0; j <= columns.count; ++j) {
                // Counted over the whole chart, so the rules run on from page to page: with rule_x
                // 10, a page beginning at column 25 has its first heavy line at j = 5.
                const int q = columns.first + j;
                if (heavy == (chart_.rules && q % chart_.rule_x == 0)) {
                    cairo_move_to(cr_, left(j), y0);
                    cairo_line_to(cr_, left(j), y1);
                }
            }
            for (int i = 0; i <= rows.count; ++i) {
                // Number of rows below this line. In a chart of 47 rows ruled by 10, the first
                // heavy line on the way down has 40 below it, 7 rows from the top.
                const int n = chart_.stitches_y - (rows.first + i);
                if (heavy == (chart_.rules && n % chart_.rule_y == 0)) {
                    cairo_move_to(cr_, x0, top(i));
                    cairo_line_to(cr_, x1, top(i));
                }
            }
            const double grey = heavy ? 0 : kGridGrey;
            cairo_set_source_rgb(cr_, grey, grey, grey);
            cairo_set_line_width(cr_, heavy ? kRuleLine : kThinLine);
            cairo_stroke(cr_);
        }
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, kFrameLine);
        cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
        cairo_stroke(cr_);
        // Drawn after the frame so that a border on the page's edge covers it. Both repeats must
        // be above 0, since they are divisors there.
        if (chart_.repeat_x > 0 && chart_.repeat_y > 0) repeat_borders(rows, columns);
    }

    // The borders between repeats, heavier than the frame.
    void repeat_borders(const PageSpan& rows, const PageSpan& columns) {
        // Repeats are counted from the chart's top left corner, unlike the rules, which count rows
        // from the bottom. The lines take the black that draw_grid has just set for the frame.
        const double x0 = left(0), x1 = left(columns.count), y0 = top(0), y1 = top(rows.count);
        for (int j = 0; j <= columns.count; ++j)
            if ((columns.first + j) % chart_.repeat_x == 0) {
                cairo_move_to(cr_, left(j), y0);
                cairo_line_to(cr_, left(j), y1);
            }
        for (int i = 0; i <= rows.count; ++i)
            if ((rows.first + i) % chart_.repeat_y == 0) {
                cairo_move_to(cr_, x0, top(i));
                cairo_line_to(cr_, x1, top(i));
            }
        cairo_set_line_width(cr_, kRepeatLine);
        cairo_stroke(cr_);
    }

    // Marks the stitches shared with the page before: the band above the grid covers the repeated
    // columns and the one at its left the repeated rows. A page with nothing repeated gets no
    // band.
    void repeat_bands(const PageSpan& rows, const PageSpan& columns) {
        cairo_set_source_rgb(cr_, kBandGrey, kBandGrey, kBandGrey);
        if (columns.repeated > 0) cairo_rectangle(cr_, left(0), kGridTop - kBand, columns.repeated * cell_w_, kBand);
        if (rows.repeated > 0) cairo_rectangle(cr_, kGridLeft - kBand, top(0), kBand, rows.repeated * cell_h_);
        cairo_fill(cr_);
    }

    void numbers(const PageSpan& rows, const PageSpan& columns) {
        cairo_set_source_rgb(cr_, 0, 0, 0);
        // Labels follow the heavy rules if there are any, otherwise tens, and are thinned out by
        // label_step when the squares are small.
        const int step_x = label_step(chart_.rules ? chart_.rule_x : 10, cell_w_);
        const int step_y = label_step(chart_.rules ? chart_.rule_y : 10, cell_h_);
        for (int j = 0; j < columns.count; ++j) {
            const int number = columns.first + j + 1;
            // The first column is numbered even when the step skips it, as the starting point for
            // counting. Rows below follow the same rule from the bottom.
            if (number == 1 || number % step_x == 0)
                aligned_text(left(j) + cell_w_ / 2, kGridTop - kBand - 3, kNumberSize, std::to_string(number), 0.5);
        }
        for (int i = 0; i < rows.count; ++i) {
            const int number = chart_.stitches_y - (rows.first + i);
            if (number != 1 && number % step_y != 0) continue;
            // Knitting charts carry odd rows on the right and even rows on the left; other charts
            // have their row numbers on the left.
            const bool right = chart_.knit_rows && number % 2 == 1;
            // Numbers grow away from the grid: align 0 starts them at the right side, align 1 ends
            // them at the left. The 0.36 of the size, about 2.5 points, lowers the baseline so
            // that the digits stand in the middle of the row.
            aligned_text(right ? left(columns.count) + kBand + 2 : kGridLeft - kBand - 2,
                         top(i) + cell_h_ / 2 + kNumberSize * 0.36, kNumberSize, std::to_string(number), right ? 0 : 1);
        }
    }

    cairo_t* cr_;
    const PatternChart& chart_;
    const PatternLayout& layout_;
    std::vector<long> counts_;
    std::vector<double> back_lengths_;
    std::vector<PageSpan> columns_, rows_;
    double cell_w_, cell_h_;
};

}  // namespace

// The checks come before the font and the file, so a refused chart does not begin an output file.
// The writer repeats none of them and depends on them.
uint8_t write_pdf_pattern(const char* name, const PatternChart& chart, const PatternLayout& layout,
                          PatternFormat format) {
    // cell() finds a stitch by row times width, so the number of cells must match the two sides
    // exactly. The size_t cast keeps the product from overflowing an int.
    const bool chart_whole = chart.stitches_x > 0 && chart.stitches_y > 0 &&
                             chart.cells.size() == static_cast<size_t>(chart.stitches_x) * chart.stitches_y;
    if (!chart_whole) {
        std::snprintf(msg, kMsgSize, "There is no chart to write as a pattern");
        return 1;
    }
    if (chart.colors.size() > kMaxKeptColors) {
        std::snprintf(msg, kMsgSize, "A pattern's key holds at most %d colours", kMaxKeptColors);
        return 1;
    }
    // Colours index the key's vectors directly, so they must lie inside it; -1 is allowed here for
    // bare cloth. The back stitches below have no such exception.
    for (const int c : chart.cells)
        if (c < -1 || c >= static_cast<int>(chart.colors.size())) {
            std::snprintf(msg, kMsgSize, "The chart has a stitch of no colour of its key");
            return 1;
        }
    for (const PatternChart::Line& l : chart.back_stitches)
        if (l.color < 0 || l.color >= static_cast<int>(chart.colors.size())) {
            std::snprintf(msg, kMsgSize, "The chart has a back stitch of no colour of its key");
            return 1;
        }
    // Written as !(x > 0) so that a value that is not a number is refused too; x <= 0 would let it
    // through.
    if (layout.thread.strands < 1 || layout.thread.strands > kSkeinStrands || !(layout.thread.skein_metres > 0) ||
        layout.thread.waste_percent < 0) {
        std::snprintf(msg, kMsgSize, "The pattern's thread settings are out of range");
        return 1;
    }
    // The rules must be at least 1 because line numbers are divided by them, and page sizes below
    // 1 would give no pages. A repeat of 0 is allowed and means no repeat borders.
    if (layout.page_stitches_x < 1 || layout.page_stitches_y < 1 || !(layout.cloth_count > 0) ||
        !(layout.cell_aspect >= 0.1 && layout.cell_aspect <= 10) ||
        chart.rule_x < 1 || chart.rule_y < 1 || chart.repeat_x < 0 || chart.repeat_y < 0) {
        std::snprintf(msg, kMsgSize, "The pattern's page or cloth settings are out of range");
        return 1;
    }
    // One for the key, plus pages across times pages down: 3 across and 2 down make 7. The spans
    // come from the same function and arguments as the writer's, so the number checked is the
    // number drawn.
    const size_t pages = 1 + page_spans(chart.stitches_x, layout.page_stitches_x, layout.overlap).size() *
                                 page_spans(chart.stitches_y, layout.page_stitches_y, layout.overlap).size();
    if (pages > size_t(max_output_pages)) {
        std::snprintf(msg, kMsgSize,
                      "The pattern would take %zu pages, more than %d: put more stitches on a page"
                      " (--page-stitches) or use fewer stitches",
                      pages, max_output_pages);
        return 1;
    }
    FontFace font = load_font();
    if (!font) return 1;
    OutputFile file(name);
    if (!file) return 1;  // its reason goes to msg
    cairo_status_t status;
    {
        // The block makes the surface and context go before the commit, so that nothing can still
        // write to the file by then.
        Surface surface = pattern_surface(format, file.get(), chart.title);
        Context cr(cairo_create(surface.get()));
        cairo_set_font_face(cr.get(), font.get());
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting fits glyphs to a pixel grid, which a vector page does not have; without it text
        // is measured at its true width and centring stays exact.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr.get(), options);
        cairo_font_options_destroy(options);
        PatternWriter(cr.get(), chart, layout).write();
        // A cairo context keeps its first error and ignores later drawing, so one look after the
        // last page covers the whole run. It must be taken before the context is released.
        status = cairo_status(cr.get());
        cr.reset();
        // Finishing writes what cairo still holds back, so a full disk may show only now. Hence
        // the surface's status is asked after it, unless drawing has already failed.
        cairo_surface_finish(surface.get());
        if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface.get());
    }
    // The commit is tried only when cairo reports success, so a pattern that broke off is not
    // committed.
    if (status == CAIRO_STATUS_SUCCESS && file.commit()) return 0;
    // A failed write names its own reason; cairo's are the others.
    if (file.failure().empty())
        std::snprintf(msg, kMsgSize, "The pattern %s could not be written: %s", name, cairo_status_to_string(status));
    return 1;
}
