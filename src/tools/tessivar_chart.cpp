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
#include "gridding/thread_colors.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_format.h"
#include "model/shared_state.h"
#include "platform/graphics/grafix.h"
#include "platform/printer/printer_kit.h"
#include "printing/chart_printing.h"
#include "printing/printer_choice.h"
#include "startup/device_tables.h"
#include "startup/metainit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

constexpr int kRefused = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage =
    "usage: tessivar-chart [-e:N] IN [--dither] [--colors N] [--choose best|frequent]\n"
    "                      [--stitches WxH | --stitch-size WxH]\n"
    "                      [--source OUT] [--usage] [--gridded]\n"
    "                      [--threads dmc|anchor|madeira|none] [--snap-threads] [--oxs OUT]\n"
    "                      [--chart OUT [--square WxH] [--symbols] [--numeric] [--no-fill]\n"
    "                       [--edges-only] [--colorbars] [--no-output-grid] [--no-rules]\n"
    "                       [--rules XxY] [--dotted] [--numbering 0|1|2|3] [--off K]...]\n"
    "                      [--print [--pdt FILE] [--port lpt1|lpt2] [--network]]\n"
    "                      [--pdf OUT [--cloth N] [--page-stitches WxH]]";

struct Pair {
    int16_t x, y;
};

struct Options {
    std::string display = "-e:7";
    const char* in = nullptr;
    std::optional<int> colors;
    std::optional<Pair> stitches;
    std::optional<Pair> stitch_size;
    const char* source = nullptr;
    bool usage = false;
    bool gridded = false;
    const char* chart = nullptr;
    const char* oxs = nullptr;
    bool snap_threads = false;
    std::optional<bool> best_colors;  // --choose; unset: as the editor chooses for the picture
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
    PatternLayout pattern;
    bool pattern_settings = false;
};

int usage_error(const std::string& why) {
    std::fprintf(stderr, "tessivar-chart: %s\n%s\n", why.c_str(), kUsage);
    return kUsageError;
}

std::optional<int> number(const char* text, int lowest, int highest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<Pair> pair(const char* text) {
    const char* x = std::strchr(text, 'x');
    if (!x) return std::nullopt;
    const std::string across(text, x);
    const auto w = number(across.c_str(), 1, 32767);
    const auto h = number(x + 1, 1, 32767);
    if (!w || !h) return std::nullopt;
    return Pair{static_cast<int16_t>(*w), static_cast<int16_t>(*h)};
}

// "AxB" of two integers, as texts.
bool text_pair(const char* text, std::string& a, std::string& b) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    a.assign(text, x);
    b = x + 1;
    return number(a.c_str(), -32768, 32767) && number(b.c_str(), -32768, 32767);
}

PictureFormat format_of_path(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash)) return PictureFormat::Unknown;
    return picture_format(dot);
}

// Reads the arguments; an empty text when they are good, else the reason.
std::string read_options(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg.rfind("--", 0) != 0 && arg.size() > 1 && arg[0] == '-' && !o.in) {
            std::string name = arg.substr(1);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!match_switch(display_table, name.c_str())) return "unknown display switch " + arg;
            o.display = arg;
        } else if (arg == "--colors" && has_value) {
            o.colors = number(argv[++i], 0, kMaxKeptColors);
            if (!o.colors) return "--colors takes a number from 0 to 20";
        } else if ((arg == "--stitches" || arg == "--stitch-size") && has_value) {
            auto& target = arg == "--stitches" ? o.stitches : o.stitch_size;
            target = pair(argv[++i]);
            if (!target) return arg + " takes WxH, both from 1 to 32767";
        } else if (arg == "--source" && has_value) {
            o.source = argv[++i];
        } else if (arg == "--threads" && has_value) {
            const auto maker = thread_maker_from_name(argv[++i]);
            if (!maker) return "--threads takes dmc, anchor, madeira or none";
            thread_maker = *maker;
        } else if (arg == "--choose" && has_value) {
            const std::string rule = argv[++i];
            if (rule != "best" && rule != "frequent") return "--choose takes best or frequent";
            o.best_colors = rule == "best";
        } else if (arg == "--snap-threads") {
            o.snap_threads = true;
        } else if (arg == "--oxs" && has_value) {
            o.oxs = argv[++i];
        } else if (arg == "--chart" && has_value) {
            o.chart = argv[++i];
        } else if (arg == "--square" && has_value) {
            if (!text_pair(argv[++i], o.square_x, o.square_y)) return "--square takes WxH";
        } else if (arg == "--rules" && has_value) {
            if (!text_pair(argv[++i], o.rule_x, o.rule_y)) return "--rules takes XxY";
        } else if (arg == "--numbering" && has_value) {
            const auto mode = number(argv[++i], 0, 3);
            if (!mode) return "--numbering takes 0, 1, 2 or 3";
            o.numbering = static_cast<uint8_t>(*mode);
        } else if (arg == "--off" && has_value) {
            const auto k = number(argv[++i], 0, kMaxKeptColors - 1);
            if (!k) return "--off takes a kept colour from 0 to 19";
            o.off.push_back(*k);
        } else if (arg == "--pdf" && has_value) {
            o.pdf = argv[++i];
        } else if (arg == "--cloth" && has_value) {
            char* end = nullptr;
            o.pattern.cloth_count = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(o.pattern.cloth_count >= 1 && o.pattern.cloth_count <= 100))
                return "--cloth takes stitches per inch from 1 to 100";
            o.pattern_settings = true;
        } else if (arg == "--page-stitches" && has_value) {
            const auto page = pair(argv[++i]);
            if (!page) return "--page-stitches takes WxH, both from 1 to 32767";
            o.pattern.page_stitches_x = page->x;
            o.pattern.page_stitches_y = page->y;
            o.pattern_settings = true;
        } else if (arg == "--symbols") {
            o.symbols = 1;
        } else if (arg == "--numeric") {
            o.numeric = 1;
        } else if (arg == "--no-fill") {
            o.fill = 0;
        } else if (arg == "--edges-only") {
            o.edges_only = 1;
        } else if (arg == "--colorbars") {
            o.colorbars = 1;
        } else if (arg == "--no-output-grid") {
            o.grid_lines = 0;
        } else if (arg == "--no-rules") {
            o.rules = 0;
        } else if (arg == "--dotted") {
            o.dotted = 1;
        } else if (arg == "--print") {
            o.print = true;
        } else if (arg == "--pdt" && has_value) {
            o.pdt = argv[++i];
            if (!*o.pdt || std::strlen(o.pdt) >= sizeof pdt_path)
                return "--pdt takes a path of 1 to " + std::to_string(sizeof pdt_path - 1) + " characters";
        } else if (arg == "--port" && has_value) {
            const std::string port = argv[++i];
            if (port != "lpt1" && port != "lpt2") return "--port takes lpt1 or lpt2";
            o.port = port == "lpt1" ? 0 : 1;
        } else if (arg == "--network") {
            o.network = true;
        } else if (arg == "--dither") {
            dither_pictures = true;
        } else if (arg == "--usage") {
            o.usage = true;
        } else if (arg == "--gridded") {
            o.gridded = true;
        } else if (arg.rfind("-", 0) != 0 && !o.in) {
            o.in = argv[i];
        } else {
            return "unexpected argument " + arg;
        }
    }
    if (!o.in) return "no picture given";
    const PictureFormat in = format_of_path(o.in);
    if (!is_loadable(in)) return "IN must be .lbm, .bbm, .pcx, .pcc, .png, .jpg, .jpeg, .gif, .bmp or .webp";
    if (o.source && !is_savable(format_of_path(o.source)))
        return "--source must be .lbm, .bbm, .pcx, .pcc, .cut or .png";
    if (o.chart && !is_savable(format_of_path(o.chart)))
        return "--chart must be .lbm, .bbm, .pcx, .pcc, .cut or .png";
    const bool chart_settings = !o.square_x.empty() || !o.rule_x.empty() || o.symbols || o.numeric || o.fill ||
                                o.edges_only || o.colorbars || o.grid_lines || o.rules || o.dotted || o.numbering ||
                                !o.off.empty();
    if (chart_settings && !o.chart && !o.pdf) return "the chart settings need --chart OUT or --pdf OUT";
    if (o.pattern_settings && !o.pdf) return "--cloth and --page-stitches need --pdf OUT";
    if ((o.pdt || o.port || o.network) && !o.print) return "--pdt, --port and --network need --print";
    if (o.oxs && !is_oxs_path(o.oxs)) return "--oxs must be .oxs";
    if (o.snap_threads && thread_maker == ThreadMaker::none) return "--snap-threads needs --threads with a maker";
    if (o.stitches && o.stitch_size) return "--stitches and --stitch-size exclude each other";
    if (o.gridded && (o.colors || o.usage)) return "--colors and --usage need an import picture, not --gridded";
    return {};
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
// typed: the partner pair follows from the image's size.
void set_grid(Dimensions& d, const Options& o) {
    if (o.stitches) {
        d.stitches_x = o.stitches->x;
        d.stitches_y = o.stitches->y;
        d.stitch_size_x = static_cast<int16_t>(d.width / d.stitches_x);
        d.stitch_size_y = static_cast<int16_t>(d.height / d.stitches_y);
    } else if (o.stitch_size) {
        d.stitch_size_x = o.stitch_size->x;
        d.stitch_size_y = o.stitch_size->y;
        d.stitches_x = static_cast<int16_t>(d.width / d.stitch_size_x);
        d.stitches_y = static_cast<int16_t>(d.height / d.stitch_size_y);
    }
}

// One line per kept colour; with a maker, its nearest thread after the
// six columns: number, colour difference, and the name (which may hold
// spaces) to the end of the line.
void print_usage_lines(const std::vector<Thread>& threads) {
    const int32_t total = int32_t{reduced.stitches_x} * reduced.stitches_y;
    const std::vector<ThreadMatch> matches = match_kept_colors(threads);
    for (int k = 0; k < colormap.count; ++k) {
        const KeptRgb c = kept_rgb(k);
        std::printf("%d %d %d %d %ld %ld", k, c.red, c.green, c.blue, static_cast<long>(usage_counts[k]),
                    static_cast<long>(usage_percent(usage_counts[k], total)));
        if (const Thread* t = matches[k].thread)
            std::printf(" %s %.2f %s", t->number.c_str(), matches[k].delta_e, t->name.c_str());
        std::printf("\n");
    }
}

// The chosen maker's threads; false (shown) when they cannot be read.
bool read_threads(std::vector<Thread>& threads) {
    std::string error;
    threads = load_threads(thread_maker, &error);
    if (!error.empty()) show_err(error.c_str());
    return error.empty();
}

int run_import(const Options& o, const std::vector<Thread>& threads) {
    windowarray[kSourceWindow].title = "Reduced";
    if (o.colors) colormap.count = static_cast<uint8_t>(*o.colors);
    if (load_picture(&windowarray[kImportWindow], o.in, format_of_path(o.in), load_palette) != 0) return kRefused;
    guess_impconfig();
    set_grid(import, o);
    if (o.best_colors.value_or(best_colors_by_default())) choose_import_best_colors(colormap.count, threads);
    if (make_gridded_source() != 0 || show_usage_report(false, threads) != 0) return kRefused;
    if (o.usage) print_usage_lines(threads);
    return 0;
}

int run_gridded(const Options& o) {
    windowarray[kSourceWindow].title = "Source";
    if (load_picture(&windowarray[kSourceWindow], o.in, format_of_path(o.in), output_palette) != 0) return kRefused;
    guess_inconfig();
    set_grid(reduced, o);
    std::printf("stitches %d %d size %d %d lines %d\n", reduced.stitches_x, reduced.stitches_y,
                reduced.stitch_size_x, reduced.stitch_size_y, reduced.grid_lines);
    return 0;
}

// The pattern of the chart's settings, titled with the picture's name.
int write_pattern(const Options& o, const std::vector<Thread>& threads) {
    const char* slash = std::strrchr(o.in, '/');
    if (write_pdf_pattern(o.pdf, chart_pattern(slash ? slash + 1 : o.in, threads), o.pattern) == 0) return 0;
    show_err(msg);
    return kRefused;
}

// The chart settings stored and checked as the output dialog's OK does it;
// then the chart drawn by the renderer and saved as Save Output Brush does,
// and the pattern written.
int make_chart(const Options& o, const std::vector<Thread>& threads) {
    char square_x[8], square_y[8], rule_x[8], rule_y[8];
    OutputChoice choice = current_output_choice(square_x, square_y, rule_x, rule_y);
    if (!o.square_x.empty()) {
        choice.square_x = o.square_x.c_str();
        choice.square_y = o.square_y.c_str();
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
                    save_chart_window(&windowarray[kOutputWindow], o.chart, format_of_path(o.chart)) != 0))
        return kRefused;
    return o.pdf ? write_pattern(o, threads) : 0;
}

// Prints the chart, or else the gridded source, as the Print menu does, on
// the table's current printer with the connection and port already answered.
int print_made(const Options& o) {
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
    Options options;
    if (const std::string why = read_options(argc, argv, options); !why.empty()) return usage_error(why);
    start_graphics(options.display);
    std::vector<Thread> threads;
    int status = read_threads(threads) ? 0 : kRefused;
    if (status == 0) status = options.gridded ? run_gridded(options) : run_import(options, threads);
    // The usage above names the colours as found; what is saved shows the threads.
    if (status == 0 && options.snap_threads) snap_kept_colors(threads);
    if (status == 0 && options.oxs && save_oxs(options.oxs, options.in, threads) != 0) status = kRefused;
    if (status == 0 && options.source &&
        save_chart_window(&windowarray[kSourceWindow], options.source, format_of_path(options.source)) != 0)
        status = kRefused;
    if (status == 0 && (options.chart || options.pdf)) status = make_chart(options, threads);
    if (status == 0 && options.print) status = print_made(options);
    std::fflush(stdout);
    close_all_windows();
    free_glyph_fonts();
    meta_stop();
    return status;
}
