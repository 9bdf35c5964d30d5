/*
 * Turns the command line into one ChartOptions value, or into a text saying why it is refused.
 * read_arguments walks argv once and looks each double-dash name up in a table whose rows carry
 * the function that reads the value; check_options then judges the finished value, since many
 * rules concern several options together. Both work on a local value that is copied to the caller
 * only when no reason came back. Path fields keep pointers into argv, so argv has to outlive the
 * options. Settings that live in globals are written separately by apply_chart_options, which the
 * caller runs after a successful read.
 */
#include "tools/chart_options.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chart/oxs_export.h"
#include "gridding/color_analysis.h"
#include "gridding/knitting_gauge.h"
#include "gridding/stitch_touches.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_format.h"
#include "model/knit_rows.h"
#include "model/page_limit.h"
#include "model/pattern_repeat.h"
#include "printing/printer_choice.h"
#include "startup/device_tables.h"

// Printed by usage_error below the reason for a refusal. Nothing ties this text to kOptions, so a
// new row there needs its mention here by hand.
const char* const kChartUsage =
    "usage: tessivar-chart [-e:N] IN [--dither] [--colors N] [--choose best|frequent] [--stitch-dither] [--clean]\n"
    "                      [--stitches WxH | --stitch-size WxH]\n"
    "                      [--source OUT] [--usage] [--gridded]\n"
    "                      [--threads dmc|anchor|madeira|none] [--snap-threads] [--oxs OUT]\n"
    "                      [--chart OUT [--square WxH] [--symbols] [--numeric] [--no-fill]\n"
    "                       [--edges-only] [--colorbars] [--no-output-grid] [--no-rules]\n"
    "                       [--rules XxY] [--dotted] [--numbering 0|1|2|3] [--off K]...]\n"
    "                      [--print [--pdt FILE] [--port lpt1|lpt2] [--network]]\n"
    "                      [--pdf OUT [--cloth N] [--page-stitches WxH]] [--max-pages N] (with --pdf or --print)\n"
    "                      [--strands N] [--skein-metres M] [--waste PERCENT] (with --pdf or --usage)\n"
    "                      [--gauge S/R] [--repeat NxM] [--stitch-png OUT] [--knit-rows]";

namespace {

// Takes the whole text or nothing: "12" gives 12, while "12a" and an empty text give nullopt.
// Leading blanks and a sign pass, as strtol allows them. A number too large for long comes back as
// the limit of long and then fails the range test, as the callers' bounds lie well inside it.
std::optional<int> number(const char* text, int lowest, int highest) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest || value > highest) return std::nullopt;
    return static_cast<int>(value);
}

// Splits at the first small x, so "80x60" gives 80 and 60, while "80X60" has no separator and
// "80x60x2" fails on the rest "60x2". The upper bound makes the casts to int16_t exact; the lower
// one keeps set_grid from dividing the image size by a stitch count of zero.
std::optional<StitchPair> pair(const char* text) {
    const char* x = std::strchr(text, 'x');
    if (!x) return std::nullopt;
    const std::string across(text, x);
    const auto w = number(across.c_str(), 1, 32767);
    const auto h = number(x + 1, 1, 32767);
    if (!w || !h) return std::nullopt;
    return StitchPair{static_cast<int16_t>(*w), static_cast<int16_t>(*h)};
}

// "AxB" of two integers, as texts.
bool text_pair(const char* text, std::string& a, std::string& b) {
    // Both halves are stored before they are tested, so a and b are filled even when the result is
    // false; the caller then refuses the whole command line. The test asks only for 16-bit
    // integers, so zero and negative numbers pass here.
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    a.assign(text, x);
    b = x + 1;
    return number(a.c_str(), -32768, 32767) && number(b.c_str(), -32768, 32767);
}

// One option: its name, whether the next argument is its value, and how it
// is read into the options (an empty text, else why the value is refused).
struct OptionRow {
    // Compared whole and with its dashes, so abbreviations and other letter cases do not match.
    const char* name;
    bool takes_value;
    // A plain function pointer, so the lambdas in the table capture nothing and work only through
    // o. value is null exactly when takes_value is false.
    std::string (*read)(ChartOptions& o, const char* value);
};

// The order of rows has no effect, as names are compared whole. An option given twice is read
// twice: the later value replaces the earlier one, except for --off, which collects its values.
const OptionRow kOptions[] = {
    {"--dither", false, [](ChartOptions& o, const char*) { o.dither = true; return std::string(); }},
    {"--colors", true,
     [](ChartOptions& o, const char* v) {
         // The refusal spells out the limit as 20, and the one for --off spells out 19, so both
         // texts must change along with kMaxKeptColors.
         o.colors = number(v, 0, kMaxKeptColors);
         return std::string(o.colors ? "" : "--colors takes a number from 0 to 20");
     }},
    {"--choose", true,
     [](ChartOptions& o, const char* v) {
         const std::string rule = v;
         if (rule == "best" || rule == "frequent") o.best_colors = rule == "best";
         // Asks whether a choice is held, not which one: frequent stores false, and the optional
         // still counts as set.
         return std::string(o.best_colors ? "" : "--choose takes best or frequent");
     }},
    {"--stitch-dither", false, [](ChartOptions& o, const char*) { o.stitch_dither = true; return std::string(); }},
    {"--clean", false, [](ChartOptions& o, const char*) { o.clean = true; return std::string(); }},
    {"--stitches", true,
     [](ChartOptions& o, const char* v) {
         o.stitches = pair(v);
         return std::string(o.stitches ? "" : "--stitches takes WxH, both from 1 to 32767");
     }},
    {"--stitch-size", true,
     [](ChartOptions& o, const char* v) {
         o.stitch_size = pair(v);
         return std::string(o.stitch_size ? "" : "--stitch-size takes WxH, both from 1 to 32767");
     }},
    {"--source", true, [](ChartOptions& o, const char* v) { o.source = v; return std::string(); }},
    {"--usage", false, [](ChartOptions& o, const char*) { o.usage = true; return std::string(); }},
    {"--gridded", false, [](ChartOptions& o, const char*) { o.gridded = true; return std::string(); }},
    {"--threads", true,
     [](ChartOptions& o, const char* v) {
         const auto maker = thread_maker_from_name(v);
         if (maker) o.threads = *maker;
         return std::string(maker ? "" : "--threads takes dmc, anchor, madeira or none");
     }},
    {"--snap-threads", false, [](ChartOptions& o, const char*) { o.snap_threads = true; return std::string(); }},
    {"--oxs", true, [](ChartOptions& o, const char* v) { o.oxs = v; return std::string(); }},
    {"--stitch-png", true,
     [](ChartOptions& o, const char* v) {
         // The ending is judged here at once, unlike those of the other output files, which wait
         // for check_options.
         o.stitch_png = v;
         return std::string(picture_format_of_path(v) == PictureFormat::Png ? "" : "--stitch-png must be .png");
     }},
    {"--chart", true, [](ChartOptions& o, const char* v) { o.chart = v; return std::string(); }},
    {"--square", true,
     [](ChartOptions& o, const char* v) {
         return std::string(text_pair(v, o.square_x, o.square_y) ? "" : "--square takes WxH");
     }},
    {"--rules", true,
     [](ChartOptions& o, const char* v) {
         return std::string(text_pair(v, o.rule_x, o.rule_y) ? "" : "--rules takes XxY");
     }},
    {"--numbering", true,
     [](ChartOptions& o, const char* v) {
         const auto mode = number(v, 0, 3);
         if (mode) o.numbering = static_cast<uint8_t>(*mode);
         return std::string(mode ? "" : "--numbering takes 0, 1, 2 or 3");
     }},
    {"--off", true,
     [](ChartOptions& o, const char* v) {
         // make_chart uses each number as an index into color_on, so the range test here is what
         // keeps that write among the kept colours.
         const auto k = number(v, 0, kMaxKeptColors - 1);
         if (k) o.off.push_back(*k);
         return std::string(k ? "" : "--off takes a kept colour from 0 to 19");
     }},
    {"--symbols", false, [](ChartOptions& o, const char*) { o.symbols = 1; return std::string(); }},
    {"--numeric", false, [](ChartOptions& o, const char*) { o.numeric = 1; return std::string(); }},
    {"--no-fill", false, [](ChartOptions& o, const char*) { o.fill = 0; return std::string(); }},
    {"--edges-only", false, [](ChartOptions& o, const char*) { o.edges_only = 1; return std::string(); }},
    {"--colorbars", false, [](ChartOptions& o, const char*) { o.colorbars = 1; return std::string(); }},
    {"--no-output-grid", false, [](ChartOptions& o, const char*) { o.grid_lines = 0; return std::string(); }},
    {"--no-rules", false, [](ChartOptions& o, const char*) { o.rules = 0; return std::string(); }},
    {"--dotted", false, [](ChartOptions& o, const char*) { o.dotted = 1; return std::string(); }},
    {"--pdf", true, [](ChartOptions& o, const char* v) { o.pdf = v; return std::string(); }},
    {"--cloth", true,
     [](ChartOptions& o, const char* v) {
         char* end = nullptr;
         o.pattern.cloth_count = std::strtod(v, &end);
         o.thread_settings = true;
         // *end rejects trailing text such as "14x". An empty text leaves *end at the terminator
         // too, but strtod then gives 0, which the lower bound refuses.
         const bool good = *end == '\0' && o.pattern.cloth_count >= 1 && o.pattern.cloth_count <= 100;
         return std::string(good ? "" : "--cloth takes stitches per inch from 1 to 100");
     }},
    {"--page-stitches", true,
     [](ChartOptions& o, const char* v) {
         const auto page = pair(v);
         if (!page) return std::string("--page-stitches takes WxH, both from 1 to 32767");
         o.pattern.page_stitches_x = page->x;
         o.pattern.page_stitches_y = page->y;
         // The page size has no unset state in PatternLayout, so this flag records that it was
         // typed; check_options needs it to ask for --pdf.
         o.pattern_settings = true;
         return std::string();
     }},
    {"--repeat", true,
     [](ChartOptions& o, const char* v) {
         const auto r = pair(v);
         // pair admits up to 32767, so the tighter limit is tested afterwards.
         if (!r || r->x > kMostRepeats || r->y > kMostRepeats)
             return "--repeat takes NxM, each 1 to " + std::to_string(kMostRepeats);
         o.repeat = {r->x, r->y};
         return std::string();
     }},
    {"--knit-rows", false, [](ChartOptions& o, const char*) { o.knit_rows = true; return std::string(); }},
    {"--gauge", true,
     [](ChartOptions& o, const char* v) {
         o.gauge = gauge_from_text(v);
         return std::string(o.gauge ? "" : "--gauge takes S/R, stitches and rows to 10 cm, each 1 to 999");
     }},
    {"--max-pages", true,
     [](ChartOptions& o, const char* v) {
         o.max_pages = number(v, 1, 1000000);
         return std::string(o.max_pages ? "" : "--max-pages takes a number of pages from 1 to 1000000");
     }},
    {"--strands", true,
     [](ChartOptions& o, const char* v) {
         const auto n = number(v, 1, kSkeinStrands);
         // The 0 is stored only for a refused value, and a refusal discards the whole
         // ChartOptions.
         o.pattern.thread.strands = n.value_or(0);
         o.thread_settings = true;
         return std::string(n ? "" : "--strands takes 1 to 6 strands");
     }},
    {"--skein-metres", true,
     [](ChartOptions& o, const char* v) {
         char* end = nullptr;
         o.pattern.thread.skein_metres = std::strtod(v, &end);
         o.thread_settings = true;
         const bool good = *end == '\0' && o.pattern.thread.skein_metres >= 0.5 && o.pattern.thread.skein_metres <= 1000;
         return std::string(good ? "" : "--skein-metres takes a length from 0.5 to 1000");
     }},
    {"--waste", true,
     [](ChartOptions& o, const char* v) {
         const auto n = number(v, 0, 200);
         o.pattern.thread.waste_percent = n.value_or(0);
         o.thread_settings = true;
         // Tests n and not the stored percentage, because 0 is also a valid allowance.
         return std::string(n ? "" : "--waste takes a percentage from 0 to 200");
     }},
    {"--print", false, [](ChartOptions& o, const char*) { o.print = true; return std::string(); }},
    {"--pdt", true,
     [](ChartOptions& o, const char* v) {
         o.pdt = v;
         // Strictly less than the array size leaves room for the terminating zero: print_made
         // copies the path into pdt_path with snprintf, which would cut a longer one short.
         if (*v && std::strlen(v) < sizeof pdt_path) return std::string();
         return "--pdt takes a path of 1 to " + std::to_string(sizeof pdt_path - 1) + " characters";
     }},
    {"--port", true,
     [](ChartOptions& o, const char* v) {
         const std::string port = v;
         if (port != "lpt1" && port != "lpt2") return std::string("--port takes lpt1 or lpt2");
         // Storing 0 for lpt1 still sets the optional, so check_options sees that --port was given
         // even when it names the default port.
         o.port = port == "lpt1" ? 0 : 1;
         return std::string();
     }},
    {"--network", false, [](ChartOptions& o, const char*) { o.network = true; return std::string(); }},
};

// Returns a pointer into the static table, or null for an unknown name, which read_arguments then
// reports as an unexpected argument.
const OptionRow* find_option(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

// A display switch (-e:7) before the picture's name.
std::string read_display(const std::string& arg, ChartOptions& o) {
    // The table is asked without the dash and in small letters, while o.display keeps the argument
    // as typed: "-E:7" is looked up as "e:7" and stored as "-E:7".
    std::string name = arg.substr(1);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!match_switch(display_table, name.c_str())) return "unknown display switch " + arg;
    o.display = arg;
    return {};
}

// Options may stand before or after IN, but display switches only before it. A second picture
// name, a late display switch and an unknown option all end in the last branch. A picture whose
// name begins with a dash needs a directory in front, such as "./-a.png".
std::string read_arguments(int argc, char** argv, ChartOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool is_option = arg.rfind("--", 0) == 0;
        if (const OptionRow* row = is_option ? find_option(arg) : nullptr) {
            // The next argument is taken as the value whatever it looks like, so "--rules -1x2"
            // works, and "--chart --pdf" makes "--pdf" the chart's path.
            if (row->takes_value && i + 1 >= argc) return arg + " needs a value";
            if (std::string why = row->read(o, row->takes_value ? argv[++i] : nullptr); !why.empty()) return why;
        } else if (!is_option && arg.size() > 1 && arg[0] == '-' && !o.in) {
            if (std::string why = read_display(arg, o); !why.empty()) return why;
        } else if (arg.rfind("-", 0) != 0 && !o.in) {
            // Keeps argv[i] rather than arg.c_str(), because arg is destroyed at the end of this
            // turn of the loop.
            o.in = argv[i];
        } else {
            return "unexpected argument " + arg;
        }
    }
    return {};
}

// Whether two paths name one file that exists (through links and other
// spellings of its directory).
bool same_file(const char* a, const char* b) {
    struct stat sa, sb;
    // Device and inode together identify a file, so hard links match as well. An output that does
    // not exist yet fails its stat and counts as different.
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// An output that would replace the picture being charted, which would be
// lost; empty when none does.
std::string output_over_input(const ChartOptions& o) {
    // Each option that writes a file has to be listed here to be compared with IN; those not given
    // hold null and are skipped.
    const std::pair<const char*, const char*> outputs[] = {
        {"--source", o.source}, {"--chart", o.chart}, {"--pdf", o.pdf}, {"--oxs", o.oxs}, {"--stitch-png", o.stitch_png}};
    for (const auto& [option, path] : outputs)
        if (path && same_file(path, o.in))
            return std::string(option) + " " + path + " would write over the picture being charted";
    return {};
}

// What the options ask for together.
std::string check_options(const ChartOptions& o) {
    // Comes first because the tests below hand o.in to functions that expect a path.
    if (!o.in) return "no picture given";
    if (std::string over = output_over_input(o); !over.empty()) return over;
    if (is_oxs_path(o.in) && !o.gridded) return "an .oxs IN is a gridded source: give --gridded";
    if (!is_loadable(picture_format_of_path(o.in)) && !is_oxs_path(o.in))
        return "IN must be .lbm, .bbm, .pcx, .pcc, .png, .jpg, .jpeg, .gif, .bmp, .webp or (with --gridded) .oxs";
    if (o.source && !is_savable(picture_format_of_path(o.source)))
        return "--source must be .lbm, .bbm, .pcx, .pcc, .cut or .png";
    if (o.chart && !is_savable(picture_format_of_path(o.chart)))
        return "--chart must be .lbm, .bbm, .pcx, .pcc, .cut or .png";
    // The optionals are tested for being set, not for their value, so --no-fill, which stores 0,
    // counts as a chart setting too. Looking at the X texts is enough: text_pair refuses an empty
    // half, so both halves are there or neither.
    const bool chart_settings = !o.square_x.empty() || !o.rule_x.empty() || o.symbols || o.numeric || o.fill ||
                                o.edges_only || o.colorbars || o.grid_lines || o.rules || o.dotted || o.numbering ||
                                !o.off.empty();
    if (chart_settings && !o.chart && !o.pdf) return "the chart settings need --chart OUT or --pdf OUT";
    if (o.pattern_settings && !o.pdf) return "--page-stitches needs --pdf OUT";
    if (o.max_pages && !o.pdf && !o.print) return "--max-pages needs --pdf OUT or --print";
    // --usage is enough here because print_usage_lines figures metres and skeins from the cloth
    // count and thread allowance as well.
    if (o.thread_settings && !o.pdf && !o.usage)
        return "--cloth, --strands, --skein-metres and --waste need --pdf OUT or --usage";
    if ((o.pdt || o.port || o.network) && !o.print) return "--pdt, --port and --network need --print";
    if (o.oxs && !is_oxs_path(o.oxs)) return "--oxs must be .oxs";
    if (o.snap_threads && o.threads == ThreadMaker::none) return "--snap-threads needs --threads with a maker";
    // set_grid derives the one pair from the other and the image size, so only one of them can be
    // given.
    if (o.stitches && o.stitch_size) return "--stitches and --stitch-size exclude each other";
    // Any use of --colors or --choose is refused, even "--colors 0" or "--choose frequent", since
    // the optionals are then set.
    if (o.gridded && (o.colors || o.usage || o.best_colors))
        return "--colors, --choose and --usage need an import picture, not --gridded";
    // Comparing with false is deliberate: an unset optional is not equal to false, so only an
    // explicit "--choose frequent" is refused. Without --choose, run_import takes Best colours by
    // itself when either touch is asked for.
    if ((o.stitch_dither || o.clean) && o.best_colors == false) return "--stitch-dither and --clean need --choose best";
    return {};
}

}  // namespace

std::string read_chart_options(int argc, char** argv, ChartOptions& options) {
    ChartOptions read;
    std::string why = read_arguments(argc, argv, read);
    // Runs only once every argument has been read, so an option may precede the one it depends on,
    // as in "--pdt FILE --print".
    if (why.empty()) why = check_options(read);
    if (why.empty()) options = read;
    return why;
}

// Except for the page limit these are written every time, so an option not given puts its default
// into the global. The remaining fields reach their users as parameters from main.
void apply_chart_options(const ChartOptions& options) {
    thread_maker = options.threads;
    dither_pictures = options.dither;
    stitch_dither = options.stitch_dither;
    clean_stitches = options.clean;
    pattern_repeat = options.repeat;
    knit_row_numbers = options.knit_rows;
    // Without --max-pages the program's own limit stays as it is.
    if (options.max_pages) max_output_pages = *options.max_pages;
}
