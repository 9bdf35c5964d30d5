#include "gridding/import_processing.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "gridding/block_colors.h"
#include "gridding/import_best_colors.h"
#include "gridding/kept_threads.h"
#include "gridding/thread_colors.h"
#include "model/back_stitches.h"
#include "model/full_colors.h"
#include "model/min_max.h"
#include "model/out_config.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

int32_t usage_counts[kMaxKeptColors];

namespace {

constexpr int16_t kArrowPointer = 0;
constexpr int16_t kBusyPointer = 5;

// The usage report's layout: ten entries a column, a swatch and its text each.
constexpr int kEntriesPerColumn = 10;
constexpr _rect kFirstSwatch = {5, 5, 21, 17};
constexpr int16_t kEntryStep = 14;
// A column in characters: wider when each entry also names its thread.
constexpr int kColumnChars = 14;
constexpr int kThreadColumnChars = 21;
// The key of the waiting report that goes on to the next thread maker.
constexpr uint8_t kThreadKey = 't';

// The kept colour a colour index of the import becomes. An entry that names
// no kept colour (the map of a loaded gridded source holds -1 for its fixed
// entries) counts as kept colour 0, inside the counts' table.
int kept_color_of(uint8_t color) {
    const int k = colormap.map[colormap.rank[color]] & 0xFF;
    return k < kMaxKeptColors ? k : 0;
}

void close_image_window(Window& w) { (w.close ? w.close : close_window)(&w); }

void erase_screen() {
    SetPort(theport);
    HideCursor();
    EraseRect(&screenR);
    ShowCursor();
}

void show_column(int16_t x0) {
    const Window& usage = windowarray[kUsageWindow];
    char line[16];
    std::snprintf(line, sizeof line, "Column %3d", x0);
    SetPort(theport);
    HideCursor();
    print_at(usage.left, static_cast<int16_t>(usage.top + 10), line);
    ShowCursor();
}

// The threads the report names, thread_maker's; a maker whose threads
// cannot be read is shown as an error and left for none.
std::vector<Thread> report_threads() {
    std::string error;
    std::vector<Thread> threads = load_threads(thread_maker, &error);
    if (!error.empty()) {
        show_err(error.c_str());
        thread_maker = ThreadMaker::none;
    }
    return threads;
}

// matches: by kept colour, empty when the report names no threads.
void draw_report_entries(int kept, const std::vector<ThreadMatch>& matches, int column) {
    const int32_t total = int32_t{reduced.stitches_x} * reduced.stitches_y;
    _rect swatch = kFirstSwatch;
    char text[32];
    for (int k = 0; k < kept; ++k) {
        PenColor(kept_color_index(k));
        PaintRect(&swatch);
        PenColor(15);
        FrameRect(&swatch);
        std::snprintf(text, sizeof text, "%3ld%% %5ld", static_cast<long>(usage_percent(usage_counts[k], total)),
                      static_cast<long>(usage_counts[k]));
        std::string entry = text;
        // Six characters fit the column; the makers' numbers have at most five.
        if (!matches.empty()) entry += " " + matches[k].thread->number.substr(0, 6);
        print_at(static_cast<int16_t>(swatch.Xmax + 5), static_cast<int16_t>(swatch.Ymax - 2), entry.c_str());
        OffsetRect(&swatch, 0, kEntryStep);
        if (k % kEntriesPerColumn == kEntriesPerColumn - 1) {
            const int x = (k + 1) / kEntriesPerColumn * column;
            swatch = {static_cast<int16_t>(x + 2), kFirstSwatch.Ymin, static_cast<int16_t>(x + 18),
                      kFirstSwatch.Ymax};
        }
    }
}

// Opens the "Usage" window sized for the report and draws it, naming
// threads (thread_maker's; none for no maker); 0 done, 1 the window could
// not be opened (shown).
uint8_t open_report(Window& usage, int kept, const std::vector<Thread>& threads) {
    const bool shown = !threads.empty();
    const std::vector<ThreadMatch> matches = shown ? match_kept_colors(threads) : std::vector<ThreadMatch>{};
    const int column = (shown ? kThreadColumnChars : kColumnChars) * cX;
    const int16_t threads_line = shown ? static_cast<int16_t>(cY + 1) : 0;
    usage.width = MAX(138, static_cast<int16_t>((kept + 9) / 10 * column));
    usage.height = static_cast<int16_t>(MIN(10, static_cast<int16_t>(kept)) * 15 + 20 + threads_line);
    usage.left = static_cast<int16_t>(screenR.Xmax - usage.width);
    if (open_window(&usage)) return 1;

    SetPort(usage.port);
    HideCursor();
    draw_report_entries(kept, matches, column);
    if (shown) {
        const std::string line = std::string("Threads: ") + thread_maker_title(thread_maker);
        print_at(1, static_cast<int16_t>(usage.viewport.Ymax - 2 * (cY + 1)), line.c_str());
    }
    print_at(1, static_cast<int16_t>(usage.viewport.Ymax - (cY + 1)), "Close this window");
    print_at(1, static_cast<int16_t>(usage.viewport.Ymax - 1), "to continue");
    ShowCursor();
    SetPort(theport);
    return 0;
}

// Until a press on the close box. The thread key shows the report again
// with the threads of the next maker (none, DMC, Anchor, Madeira).
uint8_t wait_for_close_box(Window& w, int kept) {
    for (;;) {
        get_event_pt();
        if ((evnt.eventState & kButtonLeft) && PtInRect(&Pt, &w.close_box)) break;
        if ((evnt.eventChar | 0x20) == kThreadKey) {
            thread_maker = maker_after(thread_maker);
            close_window(&w);
            if (open_report(w, kept, report_threads())) return 1;
        }
    }
    // The press ends here: it must not go on to whatever lies under the box.
    wait_for_release();
    return 0;
}

}  // namespace

int32_t usage_percent(int32_t count, int32_t total) {
    if (total <= 0) return 0;
    // Wide enough for the count of a picture of millions of stitches.
    return static_cast<int32_t>((int64_t{count} * 100 + 5) / total);
}

uint8_t make_gridded_source() {
    if (colormap.count == 0) {
        show_err("No kept colors! Nothing to process.");
        return 1;
    }
    if (import.stitches_x < 1 || import.stitches_y < 1 || import.width / import.stitches_x == 0 ||
        import.height / import.stitches_y == 0) {
        show_err("Import image is too small for grid size");
        return 1;
    }

    for (int32_t& count : usage_counts) count = 0;
    back_stitches.clear();
    reduced.stitches_x = import.stitches_x;
    reduced.stitches_y = import.stitches_y;
    reduced.stitch_size_x = static_cast<int16_t>(import.width / import.stitches_x);
    reduced.stitch_size_y = static_cast<int16_t>(import.height / import.stitches_y);
    reduced.width = static_cast<int16_t>(reduced.stitches_x * reduced.stitch_size_x);
    reduced.height = static_cast<int16_t>(reduced.stitches_y * reduced.stitch_size_y);
    reduced.origin_x = reduced.origin_y = 0;
    reduced.grid_lines = 0;
    const bool one_to_one = import.stitch_size_x == 1 && import.stitch_size_y == 1;

    set_pointer(kBusyPointer);
    Window& source = windowarray[kSourceWindow];
    close_image_window(source);
    close_image_window(windowarray[kOutputWindow]);
    source.width = source.bitmap_width = reduced.width;
    source.height = source.bitmap_height = reduced.height;
    if (open_window(&source)) {
        set_pointer(kArrowPointer);
        return 1;
    }
    erase_screen();

    _metaPort* picture = windowarray[kImportWindow].port;
    const int16_t sx = reduced.stitch_size_x, sy = reduced.stitch_size_y;
    // Best colours give each stitch the colour nearest its mean; other
    // pictures the most frequent colour index of its block.
    std::vector<uint8_t> best;
    try {
        if (import_best_colors > 0) best = import_best_stitches();
    } catch (const std::bad_alloc&) {
        mem_err("the stitches' colours");
        set_pointer(kArrowPointer);
        return 1;
    }
    BlockColors blocks(import.width, import.height, import.stitches_x, import.stitches_y, import.stitch_size_x,
                       import.stitch_size_y);
    for (int16_t i = 0; i < reduced.stitches_x; ++i) {
        const auto x0 = static_cast<int16_t>(stitch_start(import.width, i, import.stitches_x));
        show_column(x0);
        for (int16_t j = 0; j < reduced.stitches_y; ++j) {
            const auto y0 = static_cast<int16_t>(stitch_start(import.height, j, import.stitches_y));
            SetPort(picture);
            const uint8_t color = !best.empty() ? best[static_cast<size_t>(j) * static_cast<size_t>(import.stitches_x) +
                                                       static_cast<size_t>(i)]
                                  : one_to_one ? static_cast<uint8_t>(GetPixel(x0, y0) & 0xFF)
                                               : blocks.color(i, j);
            const int k = kept_color_of(color);
            ++usage_counts[k];

            // The whole stitch, also in one-to-one mode: with more pixels
            // than stitches a stitch of the gridded source is larger than one pixel.
            SetPort(source.port);
            PenColor(kept_color_index(k));
            const _rect block = {static_cast<int16_t>(i * sx), static_cast<int16_t>(j * sy),
                                 static_cast<int16_t>(i * sx + sx - 1), static_cast<int16_t>(j * sy + sy - 1)};
            PaintRect(&block);
        }
    }

    SetPort(theport);
    source.refresh(&source);
    note_made(kSourceWindow);
    set_pointer(kArrowPointer);
    return 0;
}

uint8_t show_usage_report(bool wait_for_close) { return show_usage_report(wait_for_close, report_threads()); }

uint8_t show_usage_report(bool wait_for_close, const std::vector<Thread>& threads) {
    Window& usage = windowarray[kUsageWindow];
    const int kept = MIN(colormap.count, kMaxKeptColors);
    if (open_report(usage, kept, threads)) return 1;
    if (wait_for_close && wait_for_close_box(usage, kept)) return 1;
    close_window(&usage);
    for (int k = kept; k < kMaxKeptColors; ++k) out_config.color_on[k] = 0;
    return 0;
}

uint8_t do_import() {
    if (make_gridded_source()) return 1;
    return show_usage_report(true);
}
