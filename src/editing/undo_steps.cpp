#include "editing/undo_steps.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/unsaved_work.h"
#include "toolkit/graphics_restore.h"
#include "toolkit/metastuf.h"

namespace {

// The step being made: a stroke's stitches, or what a command kept itself.
UndoStep pending;

// The pixels of area (bitmap coordinates, cut to the bitmap) of an open window.
PictureState area_of(int window, _rect area) {
    PictureState state;
    const _bitmap* bits = picture_bitmap(window);
    if (!bits) return state;
    state.width = bits->pixWidth;
    state.height = bits->pixHeight;
    const _rect whole{0, 0, static_cast<int16_t>(bits->pixWidth - 1), static_cast<int16_t>(bits->pixHeight - 1)};
    if (!InceptRect(&area, &whole, &state.area)) return state;
    const size_t width = static_cast<size_t>(state.area.Xmax - state.area.Xmin + 1);
    state.pixels.resize(width * static_cast<size_t>(state.area.Ymax - state.area.Ymin + 1));
    uint8_t* to = state.pixels.data();
    for (int y = state.area.Ymin; y <= state.area.Ymax; ++y, to += width)
        std::memcpy(to, bits->rowTable[0][y] + state.area.Xmin, width);
    return state;
}

// The smallest rectangle holding every pixel in which a whole picture state
// and a bitmap of its size differ; an empty one (right < left) when none
// does. Rows are compared whole first, then the differing rows from each end.
_rect differing_area(const PictureState& before, const _bitmap& bits) {
    const size_t width = static_cast<size_t>(before.width);
    const auto row_before = [&](int y) { return before.pixels.data() + static_cast<size_t>(y) * width; };
    const auto differs = [&](int y) { return std::memcmp(row_before(y), bits.rowTable[0][y], width) != 0; };
    int top = 0, bottom = before.height - 1;
    while (top <= bottom && !differs(top)) ++top;
    if (top > bottom) return {0, 0, -1, -1};
    while (!differs(bottom)) --bottom;
    int left = before.width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t *was = row_before(y), *now = bits.rowTable[0][y];
        int x = 0;
        while (x < left && was[x] == now[x]) ++x;
        left = std::min(left, x);
        int end = before.width - 1;
        while (end > right && was[end] == now[end]) --end;
        right = std::max(right, end);
    }
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

PictureState cut(const PictureState& whole, const _rect& area) {
    PictureState state{whole.width, whole.height, area, {}};
    for (int y = area.Ymin; y <= area.Ymax; ++y) {
        const auto row = whole.pixels.begin() + static_cast<std::ptrdiff_t>(y) * whole.width;
        state.pixels.insert(state.pixels.end(), row + area.Xmin, row + area.Xmax + 1);
    }
    return state;
}

// The pixels of a window that changed since before: the whole picture on
// each side when the size did (a window opened or closed, a new picture),
// else the rectangle that holds every changed pixel, read off the bitmap.
void add_picture_change(UndoStep& step, int window, const PictureState& before) {
    const _bitmap* bits = picture_bitmap(window);
    if (!bits || before.width != bits->pixWidth || before.height != bits->pixHeight) {
        PictureState after = picture_of(window);
        if (before.width != after.width || before.height != after.height)
            step.pixels.push_back({window, before, std::move(after)});
        return;
    }
    const _rect area = differing_area(before, *bits);
    if (area.Xmax < area.Xmin) return;
    step.pixels.push_back({window, cut(before, area), area_of(window, area)});
}

template <size_t N>
void add_palette_change(UndoStep& step, _palData* palette, const std::array<_palData, N>& before) {
    const auto same = [](const _palData& a, const _palData& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    size_t first = 0, last = N;
    while (first < N && same(before[first], palette[first])) ++first;
    if (first == N) return;
    while (same(before[last - 1], palette[last - 1])) --last;
    step.palettes.push_back({palette, static_cast<int>(first),
                             std::vector<_palData>(before.begin() + first, before.begin() + last),
                             std::vector<_palData>(palette + first, palette + last)});
}

// The back stitches as bytes, each side the list it held.
RecordChange back_stitch_change(const std::vector<BackStitch>& before) {
    auto bytes = [](const std::vector<BackStitch>& list) {
        const auto* at = reinterpret_cast<const uint8_t*>(list.data());
        return std::vector<uint8_t>(at, at + list.size() * sizeof(BackStitch));
    };
    return {[](const std::vector<uint8_t>& side) {
                const auto* at = reinterpret_cast<const BackStitch*>(side.data());
                back_stitches.assign(at, at + side.size() / sizeof(BackStitch));
            },
            bytes(before), bytes(back_stitches)};
}

// The chart's stitches as bytes: bars, width and height, then the values.
std::vector<uint8_t> chart_stitch_bytes(const ChartStitches& stitches) {
    const int sizes[] = {stitches.bars, stitches.width, stitches.height};
    std::vector<uint8_t> bytes(sizeof sizes + stitches.values.size());
    std::memcpy(bytes.data(), sizes, sizeof sizes);
    std::copy(stitches.values.begin(), stitches.values.end(), bytes.begin() + sizeof sizes);
    return bytes;
}

RecordChange chart_stitch_change(const ChartStitches& before) {
    return {[](const std::vector<uint8_t>& side) {
                int sizes[3];
                std::memcpy(sizes, side.data(), sizeof sizes);
                chart_stitches = {sizes[0], sizes[1], sizes[2], {side.begin() + sizeof sizes, side.end()}};
            },
            chart_stitch_bytes(before), chart_stitch_bytes(chart_stitches), kOutputWindow};
}

// The import's full colours as bytes: width, height, then the pixels.
std::vector<uint8_t> full_color_bytes(const FullColorPicture& picture) {
    std::vector<uint8_t> bytes(2 * sizeof(int) + picture.size() * sizeof(Rgb));
    std::memcpy(bytes.data(), &picture.width, sizeof(int));
    std::memcpy(bytes.data() + sizeof(int), &picture.height, sizeof(int));
    if (!picture.empty()) std::memcpy(bytes.data() + 2 * sizeof(int), picture.pixels->data(), picture.size() * sizeof(Rgb));
    return bytes;
}

// The full colours are never changed in place: the same pixels shared are
// the same picture, and only a new picture is compared and kept as bytes.
void add_full_color_change(UndoStep& step, const FullColorPicture& before) {
    const FullColorPicture& now = import_full_colors;
    if (now.width == before.width && now.height == before.height && now.pixels == before.pixels) return;
    const bool same = now.width == before.width && now.height == before.height && now.size() == before.size() &&
                      (now.empty() ||
                       std::memcmp(now.pixels->data(), before.pixels->data(), now.size() * sizeof(Rgb)) == 0);
    if (same) return;
    step.records.push_back({[](const std::vector<uint8_t>& side) {
                                int width = 0, height = 0;
                                std::memcpy(&width, side.data(), sizeof(int));
                                std::memcpy(&height, side.data() + sizeof(int), sizeof(int));
                                const auto* pixels = reinterpret_cast<const Rgb*>(side.data() + 2 * sizeof(int));
                                import_full_colors = {width, height,
                                                      {pixels, pixels + (side.size() - 2 * sizeof(int)) / sizeof(Rgb)}};
                            },
                            full_color_bytes(before), full_color_bytes(now)});
}

// True when the record changed.
template <typename Record>
bool add_record_change(UndoStep& step, Record& now, const Record& before) {
    if (std::memcmp(&now, &before, sizeof now) == 0) return false;
    step.records.push_back(record_change(now, before));
    return true;
}

// Brings an image window to the size a picture state has: closed for 0 x 0.
bool fit_window(int window, const PictureState& state) {
    Window& w = windowarray[window];
    const _bitmap* bits = picture_bitmap(window);
    if (bits && bits->pixWidth == state.width && bits->pixHeight == state.height) return true;
    close_window(&w);
    if (state.width == 0) return false;
    w.width = w.bitmap_width = state.width;
    w.height = w.bitmap_height = state.height;
    return open_window(&w) == 0 && picture_bitmap(window);
}

void put_picture(int window, const PictureState& state) {
    if (!fit_window(window, state)) return;
    _bitmap* bits = picture_bitmap(window);
    const int width = state.area.Xmax - state.area.Xmin + 1;
    auto from = state.pixels.begin();
    for (int y = state.area.Ymin; y <= state.area.Ymax; ++y, from += width)
        std::copy(from, from + width, bits->rowTable[0][y] + state.area.Xmin);
}

// After Undo or Redo a window the step changed holds what a file holds only
// when it is back to its last save or load.
void note_returned_windows(const UndoStep& step) {
    for (const RecordChange& change : step.records)
        if (change.window >= 0) note_returned(change.window);
    for (const PixelChange& change : step.pixels) note_returned(change.window);
    for (const PaletteChange& change : step.palettes)
        for (int window : kPictureWindows)
            if (windowarray[window].palette == change.palette) note_returned(window);
    forget_closed_windows();
}

void apply(const UndoStep& step, bool forward) {
    for (const RecordChange& change : step.records) change.restore(forward ? change.after : change.before);
    for (const PaletteChange& change : step.palettes) {
        const std::vector<_palData>& entries = forward ? change.after : change.before;
        std::copy(entries.begin(), entries.end(), change.palette + change.first);
    }
    // Undo goes newest first, so that whatever overlaps ends as it was.
    if (forward)
        for (const PixelChange& change : step.pixels) put_picture(change.window, change.after);
    else
        for (auto change = step.pixels.rbegin(); change != step.pixels.rend(); ++change)
            put_picture(change->window, change->before);
    note_returned_windows(step);
    set_common_colors();
    restore_screen = 1;
}

}  // namespace

PictureState picture_of(int window) {
    const _bitmap* bits = picture_bitmap(window);
    if (!bits) return {};
    return area_of(window, {0, 0, static_cast<int16_t>(bits->pixWidth - 1), static_cast<int16_t>(bits->pixHeight - 1)});
}

WorkState capture_work() {
    WorkState work;
    for (int window : kPictureWindows) work.pictures[window] = picture_of(window);
    std::copy(output_palette, output_palette + kOutputPaletteSize, work.output_colors.begin());
    std::copy(load_palette, load_palette + kLoadPaletteSize, work.load_colors.begin());
    work.import_dims = import;
    work.reduced_dims = reduced;
    work.output_dims = output;
    work.colors = colormap;
    work.chart_settings = out_config;
    std::copy(symbol_map, symbol_map + kSymbolMapSize, work.symbols);
    work.source_title = windowarray[kSourceWindow].title;
    work.back_stitches = back_stitches;
    work.chart_stitches = chart_stitches;
    work.repeat = pattern_repeat;
    work.knit_rows = knit_row_numbers;
    work.full_colors = import_full_colors;
    work.best_colors = import_best_colors;
    return work;
}

UndoStep changes_since(const WorkState& before) {
    UndoStep step;
    add_record_change(step, import, before.import_dims);
    // The grid is saved with the gridded source: part of its work.
    if (add_record_change(step, reduced, before.reduced_dims)) step.records.back().window = kSourceWindow;
    add_record_change(step, output, before.output_dims);
    add_record_change(step, colormap, before.colors);
    add_record_change(step, out_config, before.chart_settings);
    add_record_change(step, symbol_map, before.symbols);
    add_record_change(step, windowarray[kSourceWindow].title, before.source_title);
    add_record_change(step, pattern_repeat, before.repeat);
    add_record_change(step, knit_row_numbers, before.knit_rows);
    if (back_stitches != before.back_stitches) step.records.push_back(back_stitch_change(before.back_stitches));
    if (chart_stitches != before.chart_stitches) step.records.push_back(chart_stitch_change(before.chart_stitches));
    add_full_color_change(step, before.full_colors);
    add_record_change(step, import_best_colors, before.best_colors);
    add_palette_change(step, output_palette, before.output_colors);
    add_palette_change(step, load_palette, before.load_colors);
    for (int window : kPictureWindows) add_picture_change(step, window, before.pictures[window]);
    return step;
}

void run_as_one_step(const std::function<void()>& command) {
    finish_stroke();
    const WorkState before = capture_work();
    command();
    UndoStep step = changes_since(before);
    for (RecordChange& change : step.records) pending.records.push_back(std::move(change));
    pending.palettes = std::move(step.palettes);
    pending.pixels = std::move(step.pixels);
    finish_stroke();
}

void keep_in_step(RecordChange change) { pending.records.push_back(std::move(change)); }

void stroke_square_before(const Window* w, const _rect& square) {
    const int window = window_number(w);
    if (window < 0) return;
    for (const PixelChange& change : pending.pixels)
        if (change.window == window && std::memcmp(&change.before.area, &square, sizeof square) == 0) return;
    pending.pixels.push_back({window, area_of(window, square), {}});
}

void stroke_square_after(const Window* w, const _rect& square) {
    const int window = window_number(w);
    if (window < 0 || pending.pixels.empty()) return;
    PixelChange& last = pending.pixels.back();
    // A stitch painted again in the same stroke keeps its first before and after.
    if (last.window != window || !last.after.pixels.empty()) return;
    last.after = area_of(window, square);
    // A stitch that already had the colour is no change.
    if (last.after.pixels == last.before.pixels)
        pending.pixels.pop_back();
    else
        note_edited(window);
}

void stroke_chart_stitch(int q, int r, uint8_t value) {
    if (q < 0 || r < 0 || q >= chart_stitches.width || r >= chart_stitches.height) return;
    const size_t at = static_cast<size_t>(r) * static_cast<size_t>(chart_stitches.width) + static_cast<size_t>(q);
    const uint8_t was = chart_stitches.values[at];
    if (was == value) return;
    chart_stitches.values[at] = value;
    // Steps are undone newest first, so the chart is this stroke's again;
    // the check only keeps to the bound.
    keep_in_step({[at](const std::vector<uint8_t>& side) {
                      if (at < chart_stitches.values.size()) chart_stitches.values[at] = side[0];
                  },
                  {was},
                  {value},
                  kOutputWindow});
}

void finish_stroke() {
    if (pending.empty()) return;
    undo_history.record(std::exchange(pending, UndoStep{}));
}

void undo_last_change() {
    finish_stroke();
    if (const UndoStep* step = undo_history.undo()) apply(*step, false);
}

void redo_last_change() {
    finish_stroke();
    if (const UndoStep* step = undo_history.redo()) apply(*step, true);
}
