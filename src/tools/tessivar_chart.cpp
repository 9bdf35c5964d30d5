// tessivar-chart: the road from a picture to a gridded source without a
// person at the screen, through the same routines as the editor's menus, on
// the headless display.
//   tessivar-chart [-e:N] IN [--dither] [--colors N] [--choose best|frequent]
//                  [--stitches WxH | --stitch-size WxH]
//                  [--source OUT] [--usage] [--gridded]
//                  [--threads dmc|anchor|madeira|none] [--snap-threads] [--oxs OUT]
//                  [--chart OUT [chart settings...]]
//                  [--print [--pdt FILE] [--port lpt1|lpt2] [--network]]
//                  [--pdf OUT [--cloth N] [--page-stitches WxH]]
// Exit status: 0 done; 1 the system refused (its message on standard error);
// 2 a usage error.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_renderer.h"
#include "chart/chart_pattern.h"
#include "chart/oxs_export.h"
#include "chart/oxs_import.h"
#include "chart/stitch_png.h"
#include "chart/pdf_pattern.h"
#include "chart/output_settings.h"
#include "core/picture_commands.h"
#include "core/startup.h"
#include "core/window_operations.h"
#include "gridding/color_analysis.h"
#include "gridding/gridded_source.h"
#include "gridding/import_best_colors.h"
#include "gridding/import_processing.h"
#include "gridding/kept_threads.h"
#include "gridding/knitting_gauge.h"
#include "gridding/thread_colors.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_format.h"
#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/files/replacing_file.h"
#include "platform/graphics/grafix.h"
#include "platform/printer/printer_kit.h"
#include "printing/chart_printing.h"
#include "printing/printer_choice.h"
#include "startup/device_tables.h"
#include "startup/metainit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"
#include "tools/chart_options.h"

namespace {

constexpr int kRefused = 1;
constexpr int kUsageError = 2;

int usage_error(const std::string& why) {
    std::fprintf(stderr, "tessivar-chart: %s\n%s\n", why.c_str(), kChartUsage);
    return kUsageError;
}

// The kit and the toolkit as the editor starts them, on the headless
// display, with messages on standard error since nobody can click them away.
void start_graphics(const std::string& display) {
    setenv("METADISPLAY", "headless", 1);
    unsetenv("METAEVENTS");
    static std::string switches = display + ";";
    static char name[] = "tessivar-chart";
    static char* argv[] = {name, switches.data(), nullptr};
    SetCmdLine(2, argv);
    meta_init(2, argv);
    messages_on_stderr = true;
    bind_window_operations();
    if (build_glyph_fonts() != 0) {
        show_err("No memory for the glyph fonts");
        std::exit(kRefused);
    }
    set_output_defaults();
}

// The grid as the Gridding dialog leaves it when one pair of its fields is
// typed: the partner pair follows from the image's size. A stitch size is
// in the file's pixels; the picture may have been decoded smaller by
// reduction, which divides that size.
void set_grid(Dimensions& d, const ChartOptions& o, int reduction = 1) {
    if (o.stitches) {
        d.stitches_x = o.stitches->x;
        d.stitches_y = o.stitches->y;
        d.stitch_size_x = static_cast<int16_t>(d.width / d.stitches_x);
        d.stitch_size_y = static_cast<int16_t>(d.height / d.stitches_y);
    } else if (o.stitch_size) {
        d.stitch_size_x = static_cast<int16_t>(o.stitch_size->x / reduction);
        d.stitch_size_y = static_cast<int16_t>(o.stitch_size->y / reduction);
        d.stitches_x = static_cast<int16_t>(d.width / d.stitch_size_x);
        d.stitches_y = static_cast<int16_t>(d.height / d.stitch_size_y);
    }
}

// One line per kept colour; with a maker, its nearest thread after the
// six columns: number, colour difference and name (which may hold spaces),
// then the skein metres and skeins its stitches take, as the PDF key
// figures them.
void print_usage_lines(const std::vector<Thread>& threads, const PatternLayout& pattern) {
    const int32_t total = int32_t{reduced.stitches_x} * reduced.stitches_y;
    const std::vector<ThreadMatch> matches = match_kept_colors(threads);
    for (int k = 0; k < colormap.count; ++k) {
        const KeptRgb c = kept_rgb(k);
        std::printf("%d %d %d %d %ld %ld", k, c.red, c.green, c.blue, static_cast<long>(usage_counts[k]),
                    static_cast<long>(usage_percent(usage_counts[k], total)));
        if (const Thread* t = matches[k].thread) {
            const ThreadAmount amount = thread_amount(usage_counts[k], 0, pattern.cloth_count, pattern.thread);
            std::printf(" %s %.2f %s %.2f %d", t->number.c_str(), matches[k].delta_e, t->name.c_str(), amount.metres,
                        amount.skeins);
        }
        std::printf("\n");
    }
}

int run_import(const ChartOptions& o, const std::vector<Thread>& threads) {
    windowarray[kSourceWindow].title = "Reduced";
    if (o.colors) colormap.count = static_cast<uint8_t>(*o.colors);
    // The analysis keeps no more than the display can show; the user hears
    // of it rather than finding fewer colours in the chart.
    if (o.colors && *o.colors > max_kept_colors())
        std::fprintf(stderr, "tessivar-chart: %d colours are kept, the most this display shows (20 on -e:8)\n",
                     max_kept_colors());
    // The grid is known before loading: a photo need not be decoded with more
    // pixels than its stitches use.
    PixelsNeeded need;
    if (o.stitches) need.stitches_x = o.stitches->x, need.stitches_y = o.stitches->y;
    if (o.stitch_size) need.stitch_size_x = o.stitch_size->x, need.stitch_size_y = o.stitch_size->y;
    int reduction = 1;
    if (load_picture(&windowarray[kImportWindow], o.in, picture_format_of_path(o.in), load_palette, need,
                     &reduction) != 0)
        return kRefused;
    guess_impconfig();
    set_grid(import, o, reduction);
    if (o.gauge) fit_rows_to_gauge(import, *o.gauge);
    // The touches work on Best colours: asking for them asks for those.
    if (o.best_colors.value_or(best_colors_by_default() || o.stitch_dither || o.clean))
        choose_import_best_colors(colormap.count, threads);
    if (make_gridded_source() != 0 || show_usage_report(false, threads) != 0) return kRefused;
    if (o.usage) print_usage_lines(threads, o.pattern);
    return 0;
}

int run_gridded(const ChartOptions& o) {
    windowarray[kSourceWindow].title = "Source";
    // An OXS file carries its grid.
    if (is_oxs_path(o.in)) {
        if (load_oxs_source(o.in) != 0) return kRefused;
    } else {
        if (load_picture(&windowarray[kSourceWindow], o.in, picture_format_of_path(o.in), output_palette) != 0 ||
            take_loaded_source(o.in) != 0)
            return kRefused;
        set_grid(reduced, o);
    }
    std::printf("stitches %d %d size %d %d lines %d\n", reduced.stitches_x, reduced.stitches_y,
                reduced.stitch_size_x, reduced.stitch_size_y, reduced.grid_lines);
    return 0;
}

// The chart settings stored and checked as the output dialog's OK does it;
// then the chart drawn by the renderer and saved as Save Output Brush does,
// and the pattern written.
int make_chart(const ChartOptions& o, const std::vector<Thread>& threads) {
    char square_x[8], square_y[8], rule_x[8], rule_y[8];
    OutputChoice choice = current_output_choice(square_x, square_y, rule_x, rule_y);
    if (!o.square_x.empty()) {
        choice.square_x = o.square_x.c_str();
        choice.square_y = o.square_y.c_str();
    } else if (o.gauge) {
        int x, y;
        gauge_square(*o.gauge, x, y);
        std::snprintf(square_x, sizeof square_x, "%d", x);
        std::snprintf(square_y, sizeof square_y, "%d", y);
    }
    if (!o.rule_x.empty()) {
        choice.rule_x = o.rule_x.c_str();
        choice.rule_y = o.rule_y.c_str();
    }
    auto set = [](uint8_t& flag, const std::optional<uint8_t>& value) {
        if (value) flag = *value;
    };
    set(choice.symbols, o.symbols);
    set(choice.numeric, o.numeric);
    set(choice.fill_colors, o.fill);
    set(choice.edges_only, o.edges_only);
    set(choice.colorbars, o.colorbars);
    set(choice.grid_lines, o.grid_lines);
    set(choice.grid_rules, o.rules);
    set(choice.dotted, o.dotted);
    set(choice.numbering, o.numbering);
    for (int k : o.off) choice.color_on[k] = 0;
    store_out_config(choice);
    if (o.chart && (do_process() != 0 ||
                    save_chart_window(&windowarray[kOutputWindow], o.chart, picture_format_of_path(o.chart)) != 0))
        return kRefused;
    PatternLayout layout = o.pattern;
    if (o.gauge) shape_pattern_cells(layout, *o.gauge);
    return o.pdf && save_pdf_pattern(o.pdf, o.in, layout, threads) != 0 ? kRefused : 0;
}

// Prints the chart, or else the gridded source, as the Print menu does, on
// the table's current printer with the connection and port already answered.
int print_made(const ChartOptions& o) {
    std::snprintf(pdt_path, sizeof pdt_path, "%s", o.pdt ? o.pdt : "bd.pdt");
    connection_answer = o.network ? 0 : 1;
    port_answer = o.port.value_or(0);
    pset_pdt(pdt_path);
    // Without a current printer the editor would ask for one; nobody can
    // answer here, so the kit's own refusal is reported instead.
    if (!perr_query() && pdt_pcur() < 1) pr_select(0);
    if (perr_query()) {
        AHprint_error();
        return kRefused;
    }
    Window* w = &windowarray[o.chart ? kOutputWindow : kSourceWindow];
    const std::string title = std::string(o.in) + " " + w->title;
    return print_port(w->port, title.c_str(), 1, w->palette, palette_colors(w->port->portBMap)) == 0 ? 0 : kRefused;
}

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    ChartOptions options;
    if (const std::string why = read_chart_options(argc, argv, options); !why.empty()) return usage_error(why);
    apply_chart_options(options);
    start_graphics(options.display);
    std::vector<Thread> threads;
    int status = read_maker_threads(threads) ? 0 : kRefused;
    if (status == 0) status = options.gridded ? run_gridded(options) : run_import(options, threads);
    // The usage above names the colours as found; what is saved shows the threads.
    if (status == 0 && options.snap_threads) snap_kept_colors(threads);
    if (status == 0 && options.oxs && save_oxs(options.oxs, options.in, threads) != 0) status = kRefused;
    if (status == 0 && options.stitch_png && save_stitch_png(options.stitch_png) != 0) status = kRefused;
    if (status == 0 && options.source &&
        save_chart_window(&windowarray[kSourceWindow], options.source, picture_format_of_path(options.source)) != 0)
        status = kRefused;
    if (status == 0 && options.source) tell_back_stitches_need_pattern_file();
    if (status == 0 && (options.chart || options.pdf)) status = make_chart(options, threads);
    if (status == 0 && options.print) status = print_made(options);
    std::fflush(stdout);
    close_all_windows();
    free_glyph_fonts();
    meta_stop();
    return status;
}
