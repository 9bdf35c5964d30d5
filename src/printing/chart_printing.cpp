#include "printing/chart_printing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "chart/symbol_selection.h"
#include "model/page_limit.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "platform/graphics/palette_depth.h"
#include "platform/printer/printer_kit.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/tool_memory.h"
#include "toolkit/two_answer.h"
#include "toolkit/window.h"

namespace {

constexpr uint8_t kEscScan = 1;
constexpr int16_t kResolution = 2;

Window* progress_panel;
std::string print_title;
int16_t page_number, page_total;
int32_t last_percent = -1;

// The date line under a title, in the C library's ctime order.
std::string date_line(std::time_t now) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&now, &t);
    char text[48];
    // tm_year counts from 1900, so 100 prints as 2000; tm_wday and tm_mon start at 0 and index the
    // name arrays directly.
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d", kDays[t.tm_wday], kMonths[t.tm_mon], t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return text;
}

// Names no port, so the port being printed must be current while pages are printed; print_image
// makes it so and puts the previous one back.
int16_t print_pixel(int16_t x, int16_t y) { return static_cast<int16_t>(GetPixel(x, y)); }

// Between bands: the progress panel, and Esc asks whether to stop.
int16_t print_status() {
    int32_t done = 0, bands = 0;
    pqry_bands(&done, &bands);
    const int32_t percent = bands > 0 ? done * 100 / bands : 0;
    char text[512];
    // The panel is redrawn only when the whole percentage changes, not at each call.
    if (percent != last_percent) {
        std::snprintf(text, sizeof text,
                      "Printing\n%s\nto a %s %s\nPage %d of %d is %3lu%% done\n\nPress 'Esc' to abort print",
                      print_title.c_str(), connection_word(), pqry_name(), page_number, page_total,
                      static_cast<unsigned long>(percent));
        show_message(&progress_panel, text);
        last_percent = percent;
    }
    // Drains the waiting events and drops those other than Esc. A confirmed stop returns -1;
    // otherwise 0 lets the print go on.
    while (get_event_pt()) {
        if (evnt.eventScan != kEscScan) continue;
        show_message(&progress_panel, nullptr);
        std::snprintf(text, sizeof text, "Please confirm that you want \nto stop printing\n%s", print_title.c_str());
        if (two_answer_query(text, "Yes, stop", "No! Continue") == 0) {
            pg_eject();
            return -1;
        }
    }
    return 0;
}

void convert_palette_for(char model) {
    switch (model) {
        case 'G': pal_cvt(32); break;
        case 'K': pal_cvt(80); break;
        case 'M': pal_cvt(16); break;
        case 'Y': pal_cvt(64); break;
        default: break;  // R and unknown letters print the palette as it is
    }
}

// The title, and the date when asked, under the last page of a column.
void print_title_lines(uint8_t with_date, std::time_t now) {
    ptxt_bold(1);
    ptxt_underline(1);
    pg_newline(1);
    // The date follows only if the title line returned 0, and in plain style.
    if (pwrt_ln(print_title.c_str()) == 0 && with_date) {
        ptxt_bold(0);
        ptxt_underline(0);
        pwrt_ln(date_line(now).c_str());
    }
}

// How the image is cut into pages: each page's image pixels, and how many
// pages across and down.
struct PageGrid {
    int32_t page_width, page_height, across, down;
};

PageGrid page_grid(const _rect& bounds, int16_t xs, int16_t ys) {
    const int32_t pw = std::max<int32_t>(1, pqry_width(kResolution) * 100 / xs);
    const int32_t ph = std::max<int32_t>(1, pqry_height(kResolution) * 100 / ys);
    return {pw, ph, (bounds.Xmax - bounds.Xmin + pw) / pw, (bounds.Ymax - bounds.Ymin + ph) / ph};
}

// Shows why when the print would take more than max_output_pages pages.
bool too_many_pages(const PageGrid& grid) {
    const int64_t pages = int64_t{grid.across} * grid.down;
    if (pages <= max_output_pages) return false;
    std::snprintf(msg, kMsgSize, "The print would take %lld pages, more than %d: print a chart of fewer stitches"
                  " or smaller squares", static_cast<long long>(pages), max_output_pages);
    show_err(msg);
    return true;
}

// The image in page strips, column by column, each page its inclusive part
// of the bounds; the title goes under the last page of each column. Stops at
// the first failing page.
int16_t print_pages(const _rect& bounds, int16_t xs, int16_t ys, bool titled, uint8_t with_date, std::time_t now) {
    const PageGrid grid = page_grid(bounds, xs, ys);
    const int32_t pw = grid.page_width, ph = grid.page_height, across = grid.across, down = grid.down;
    page_total = static_cast<int16_t>(across * down);
    for (int32_t t = 0; t < across; ++t) {
        const int32_t x = bounds.Xmin + t * pw;
        for (int32_t i = 1; i <= down; ++i) {
            const int32_t y = bounds.Ymin + (i - 1) * ph;
            page_number = static_cast<int16_t>(t * down + i);
            const int16_t printed = prt_win(static_cast<int16_t>(x), static_cast<int16_t>(y),
                                            static_cast<int16_t>(std::min<int32_t>(bounds.Xmax, x + pw - 1)),
                                            static_cast<int16_t>(std::min<int32_t>(bounds.Ymax, y + ph - 1)));
            if (printed != 0) return printed;
            if (titled && i == down) print_title_lines(with_date, now);
            // The eject's result replaces the text lines': they are part of the page.
            if (const int16_t ejected = pg_eject()) return ejected;
        }
    }
    return 0;
}

// A chart wider than a page may be fitted to the page's width instead of
// cut into strips, when its squares of square_pixels stay 1.5 mm or more:
// asked, and the scales lowered when the user takes it.
void offer_fit_to_width(const _bitmap& bitmap, int16_t square_pixels, int16_t& xs, int16_t& ys) {
    constexpr double kLeastSquareMm = 1.5;
    const int32_t page = pqry_width(kResolution), width = bitmap.pixWidth;
    if (square_pixels < 1 || bitmap.pixResX < 1 || width * int32_t{xs} <= page * 100) return;
    const int32_t fit = page * 100 / width;
    const double square_mm = square_pixels * 25.4 / bitmap.pixResX * fit / xs;
    if (fit < 1 || square_mm < kLeastSquareMm) return;
    char question[160];
    std::snprintf(question, sizeof question,
                  "The chart is wider than a page.\nFitted to the page width its squares are %.1f mm.", square_mm);
    if (two_answer_query(question, "Fit to width", "Strips of pages") != 0) return;
    ys = static_cast<int16_t>(std::max<int32_t>(1, int32_t{ys} * fit / xs));
    xs = static_cast<int16_t>(fit);
}

// From the choice of printer to the closed printer.
int16_t print_image(_metaPort* port, bool titled, uint8_t with_date, std::time_t now, int16_t colors,
                    const uint8_t* rgb, int16_t fit_square) {
    if (const int16_t chosen = choose_current_printer()) return chosen;
    pset_res(kResolution);
    // The printer's own error, when it has one, is open_printer's to report.
    const _bitmap* bitmap = port->portBMap;
    const bool chosen = !perr_query();
    int16_t xs = chosen ? pqry_xscl(bitmap->pixResX) : 0, ys = chosen ? pqry_yscl(bitmap->pixResY) : 0;
    // Refused before any question: a print of thousands of pages is no print.
    if (xs > 0 && ys > 0 && too_many_pages(page_grid(port->portRect, xs, ys))) return 1;
    if (const int16_t opened = open_printer()) return opened;
    pset_rgb(colors, 0, rgb);
    convert_palette_for(pqry_model());
    if (xs < 1 || ys < 1) return 1;
    offer_fit_to_width(*bitmap, fit_square, xs, ys);
    pset_scl(xs, ys);
    pset_pxl(print_pixel);
    pset_cksts(print_status);

    _metaPort* previous;
    change_port(port, &previous);
    int16_t status = print_pages(port->portRect, xs, ys, titled, with_date, now);
    SetPort(previous);
    // A failed or stopped print is not handed on.
    if (status == 0) status = pr_close();
    show_message(&progress_panel, nullptr);
    return status;
}

}  // namespace

void tell_where_printed() {
    if (!*pqry_written()) return;
    const std::string note = std::string("The print was written to ") + pqry_written();
    show_note(note.c_str());
}

// Four planes of 1 bit count as depth 4, just like one plane of 4 bits.
int16_t palette_colors(const _bitmap* bitmap) {
    return static_cast<int16_t>(colors_for_depth(bitmap->pixBits * bitmap->pixPlanes, 256));
}

uint8_t print_port(_metaPort* port, const char* title, uint8_t with_date, const _palData* palette, int16_t colors) {
    return print_chart_port(port, title, with_date, palette, colors, 0);
}

uint8_t print_chart_port(_metaPort* port, const char* title, uint8_t with_date, const _palData* palette,
                         int16_t colors, int16_t square_pixels) {
    if (!port || !port->portBMap) return 1;
    const std::time_t now = std::time(nullptr);
    print_title = title ? title : "";
    colors = std::max<int16_t>(colors, 0);
    auto* rgb = static_cast<uint8_t*>(tool_malloc(std::max<size_t>(1, size_t(colors) * 3)));
    if (!rgb) {
        mem_err("palette for printing");
        return 1;
    }
    if (!palette && colors > 0) {
        tool_free(rgb);
        return 1;
    }
    for (int i = 0; i < colors; ++i) {
        rgb[i * 3] = static_cast<uint8_t>(palette[i].palRed >> 8);
        rgb[i * 3 + 1] = static_cast<uint8_t>(palette[i].palGreen >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(palette[i].palBlue >> 8);
    }
    const int16_t status = print_image(port, title != nullptr, with_date, now, colors, rgb, square_pixels);
    tool_free(rgb);
    print_title.clear();
    AHprint_error();
    if (status == 0) tell_where_printed();
    return static_cast<uint8_t>(status);
}

void AHprint_error() {
    const int16_t error = perr_query();
    if (!error) return;
    show_message(&progress_panel, nullptr);
    // The kit's message, and under it what lp or the file said, whole.
    std::string text = "Print error " + std::to_string(error) + " -- " + perr_msg();
    if (*perr_detail()) text += std::string("\n") + perr_detail();
    show_err(text.c_str());
    perr_clear();
}

void print_window(Window* w) {
    const char* title = w->title ? w->title : "";
    if (!(w->flags & WIN_OPEN) || !w->port || !w->port->portBMap) {
        std::snprintf(msg, kMsgSize, "There is no %s to print", title);
        show_err(msg);
        return;
    }
    // Whole, however long the file's path: msg would cut it.
    const std::string print_as = std::string(load_name) + " " + title;
    // Only the chart has squares to fit to a page's width.
    const int16_t square = w == &windowarray[kOutputWindow] ? output.stitch_size_x : 0;
    result = print_chart_port(w->port, print_as.c_str(), 1, w->palette, palette_colors(w->port->portBMap), square);
}

void print_symbol_map() {
    // Noted first, because activate_new_port makes the new port current.
    _metaPort* const previous = CurrentPort();
    _metaPort* port = activate_new_port();
    if (!port) return;
    // Xmax and Ymax are inclusive, so 639 means a width of 640.
    if (init_port_bitmap(port, screenR.Xmax + 1, screenR.Ymax + 1) != 0) {
        mem_err("Symbol Map bitmap");
    } else {
        select_symbols(1);
        print_port(port, "Symbol Map", 1, output_palette, palette_colors(port->portBMap));
        // The bitmap goes before the port that points to it; the port itself is freed below on
        // both branches.
        free_localbits(&port->portBMap);
    }
    // The new port was current; it goes now.
    SetPort(previous);
    free_port(port);
}
