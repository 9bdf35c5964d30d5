/*
 * Gathers stitches, colours and chart settings from the shared state into one PatternChart and
 * passes it to the pattern writer. Cells start as kept colour indices, lose the colours that are
 * switched off, and are then renumbered to places in the pattern's key. Back stitches go through
 * the same renumbering, so the key must be complete before either is copied.
 */
#include "chart/chart_pattern.h"

#include <cstring>

#include "chart/stitch_colors.h"
#include "chart/symbol_characters.h"
#include "chart/vekfont.h"
#include "gridding/kept_threads.h"
#include "gridding/thread_colors.h"
#include "model/back_stitches.h"
#include "model/chart_colors.h"
#include "model/chart_stitches.h"
#include "model/knit_rows.h"
#include "model/out_config.h"
#include "model/pattern_repeat.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

PatternColor pattern_color(int kept, const ThreadMatch* match) {
    const KeptRgb c = kept_rgb(kept);
    const char32_t symbol = out_config.numeric ? digit_character(kept) : symbol_character(symbol_map[kept]);
    PatternColor color{c.red, c.green, c.blue, symbol, "", ""};
    // Without a matching thread the number and name stay empty.
    if (match && match->thread) {
        color.thread_number = thread_label(thread_maker, *match->thread);
        color.thread_name = match->thread->name;
    }
    return color;
}

}  // namespace

PatternChart chart_pattern(const std::string& title, const std::vector<Thread>& threads, PieceStitches from) {
    PatternChart chart;
    chart.title = title;
    chart.stitches_x = piece_stitches_x();
    chart.stitches_y = piece_stitches_y();
    chart.knit_rows = knit_row_numbers;
    // reduced holds the size of one repeat, while stitches_x and stitches_y above are the whole
    // piece's.
    if (pattern_repeat.repeats()) {
        chart.repeat_x = reduced.stitches_x;
        chart.repeat_y = reduced.stitches_y;
    }
    chart.fill_colors = out_config.fill_colors != 0;
    chart.rules = out_config.grid_rules != 0;
    chart.rule_x = out_config.rule_x;
    chart.rule_y = out_config.rule_y;
    // Asking for the output chart when none is drawn falls back to the gridded source.
    const bool from_chart = from == PieceStitches::kOutputChart && chart_drawn();
    std::vector<int> kept_cells = from_chart ? chart_kept_colors() : stitch_kept_colors();
    if (from_chart) {
        // The size must come from the same place as the cells, or the rows would break at the
        // wrong width.
        chart.stitches_x = chart_stitches.piece_width();
        chart.stitches_y = chart_stitches.height;
    }
    if (kept_cells.empty()) {
        chart.stitches_x = chart.stitches_y = 0;
        return chart;
    }
    // Colours the chart leaves white are left unstitched.
    for (int& k : kept_cells)
        if (k >= 0 && !out_config.color_on[k]) k = -1;

    const std::vector<ThreadMatch> matches = match_kept_colors(threads);

    // Key entries only for the colours that occur, in kept order.
    int entry[kMaxKeptColors];
    bool used[kMaxKeptColors] = {};
    for (const int k : kept_cells)
        if (k >= 0) used[k] = true;
    // A back stitch's colour gets a key entry even if it is switched off for squares, since
    // color_on is not asked here.
    for (const BackStitch& b : back_stitches)
        if (b.kept < colormap.count) used[b.kept] = true;
    for (int k = 0; k < kMaxKeptColors; ++k) {
        // The entry is the key's size before the push: with only kept colours 2 and 5 used,
        // entry[2] is 0, entry[5] is 1 and the others are -1. A colour beyond the end of matches
        // gets no thread.
        entry[k] = used[k] ? static_cast<int>(chart.colors.size()) : -1;
        if (used[k]) chart.colors.push_back(pattern_color(k, k < static_cast<int>(matches.size()) ? &matches[size_t(k)] : nullptr));
    }
    chart.cells.reserve(kept_cells.size());
    for (const int k : kept_cells) chart.cells.push_back(k >= 0 ? entry[k] : -1);
    for (const BackStitch& b : piece_back_stitches())
        if (b.kept < colormap.count) chart.back_stitches.push_back({b.x1, b.y1, b.x2, b.y2, entry[b.kept]});
    return chart;
}

uint8_t save_pdf_pattern(const char* path, const char* title_path, const PatternLayout& layout,
                         const std::vector<Thread>& threads, PatternFormat format, PieceStitches from) {
    const char* slash = std::strrchr(title_path, '/');
    if (write_pdf_pattern(path, chart_pattern(slash ? slash + 1 : title_path, threads, from), layout, format) == 0)
        return 0;
    // Shows the shared msg as it stands after the failed write; nothing here fills it.
    show_err(msg);
    return 1;
}

PieceStitches editor_pattern_stitches() {
    return chart_drawn() ? PieceStitches::kOutputChart : PieceStitches::kGriddedSource;
}

void shape_pattern_cells(PatternLayout& layout, const KnittingGauge& gauge) {
    // Sets these three fields and leaves the rest of the layout alone; call it before the layout
    // goes to save_pdf_pattern, which only reads it.
    layout.cell_aspect = gauge.aspect();
    layout.gauge_stitches = gauge.stitches;
    layout.gauge_rows = gauge.rows;
}
