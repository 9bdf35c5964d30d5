#include "model/unsaved_work.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/back_stitches.h"
#include "model/chart_colors.h"
#include "toolkit/two_answer.h"

Unsaved unsaved_work[kWindowCount] = {};

namespace {

// By file: the fingerprint of the picture and colours a window last saved
// there or loaded from there. A window that shows what a file holds has no
// unsaved work, whichever window and whichever step put it there.
std::map<std::string, std::vector<size_t>> saved_files;

bool is_window(int window) { return window >= 0 && window < kWindowCount; }

void note(int window, Unsaved how) {
    if (is_window(window)) unsaved_work[window] = how;
}

void mix(size_t& hash, size_t value) { hash ^= value + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2); }

size_t bytes_hash(const void* bytes, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(bytes), size));
}

// The colours that are the window's work: a chart palette's kept colours
// (the program sets its fixed entries as it likes), or every entry.
size_t colors_hash(const _palData* palette) {
    static_assert(kOutputPaletteSize == kLoadPaletteSize, "a picture window's palette has 256 entries");
    if (palette != output_palette) return bytes_hash(palette, kLoadPaletteSize * sizeof *palette);
    size_t hash = 0;
    for (int index = 0; index < kChartColors; ++index)
        if (kept_color_at(index) >= 0) mix(hash, bytes_hash(&palette[index], sizeof *palette));
    return hash;
}

// Field by field: the record has a byte of padding.
size_t grid_hash(const Dimensions& d) {
    const int16_t fields[] = {d.stitches_x, d.stitches_y, d.stitch_size_x, d.stitch_size_y, d.width,
                              d.height,     d.origin_x,   d.origin_y,      d.grid_lines};
    return bytes_hash(fields, sizeof fields);
}

// The size, pixels and colours of an open window, and the gridded source's
// grid, saved with it; 64 bits of hash, so that two different pictures
// passing for one another is not to be feared.
size_t fingerprint(int window) {
    const _bitmap* bits = picture_bitmap(window);
    const _palData* palette = windowarray[window].palette;
    if (!bits || !palette) return 0;
    size_t hash = colors_hash(palette);
    if (window == kSourceWindow) mix(hash, grid_hash(reduced));
    mix(hash, static_cast<size_t>(bits->pixWidth) << 16 | static_cast<uint16_t>(bits->pixHeight));
    for (int y = 0; y < bits->pixHeight; ++y) mix(hash, bytes_hash(bits->rowTable[0][y], bits->pixWidth));
    return hash;
}

// Field by field: the record has a byte of padding.
size_t back_stitches_hash() {
    size_t hash = back_stitches.size();
    for (const BackStitch& b : back_stitches) {
        const int16_t fields[] = {b.x1, b.y1, b.x2, b.y2, b.kept};
        mix(hash, bytes_hash(fields, sizeof fields));
    }
    return hash;
}

// Those of the last pattern file saved or loaded; none before the first.
std::optional<size_t> saved_back_stitches;

}  // namespace

void note_back_stitches_saved() { saved_back_stitches = back_stitches_hash(); }

bool back_stitches_unsaved() { return !back_stitches.empty() && back_stitches_hash() != saved_back_stitches; }

void note_made(int window) { note(window, Unsaved::kMade); }
void note_edited(int window) { note(window, Unsaved::kEdited); }

void note_saved(int window, const char* path) {
    if (!is_window(window)) return;
    unsaved_work[window] = Unsaved::kNone;
    if (path && picture_bitmap(window)) note_saved(std::vector<int>{window}, path);
}

void note_saved(const std::vector<int>& windows, const char* path) {
    std::vector<size_t> held;
    for (const int window : windows) {
        if (!is_window(window)) continue;
        unsaved_work[window] = Unsaved::kNone;
        if (picture_bitmap(window)) held.push_back(fingerprint(window));
    }
    // One name for one file, however it was typed; what it held before is gone.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    const std::string name = error ? std::string(path) : file.string();
    if (held.empty())
        saved_files.erase(name);
    else
        saved_files[name] = held;
}

void note_returned(int window) {
    if (!is_window(window)) return;
    const bool open = picture_bitmap(window) != nullptr;
    const size_t now = open ? fingerprint(window) : 0;
    const bool as_saved = open && std::any_of(saved_files.begin(), saved_files.end(), [now](const auto& file) {
                              return std::find(file.second.begin(), file.second.end(), now) != file.second.end();
                          });
    unsaved_work[window] = as_saved ? Unsaved::kNone : Unsaved::kEdited;
}

void forget_closed_windows() {
    for (int window = 0; window < kWindowCount; ++window)
        if (!(windowarray[window].flags & WIN_OPEN)) unsaved_work[window] = Unsaved::kNone;
}

int window_number(const Window* w) {
    for (int window = 0; window < kWindowCount; ++window)
        if (w == &windowarray[window]) return window;
    return -1;
}

bool may_discard(int window, Unsaved least) {
    forget_closed_windows();
    if (!is_window(window)) return true;
    const bool back_stitches_lost = window == kSourceWindow && (windowarray[window].flags & WIN_OPEN) &&
                                    least <= Unsaved::kEdited && back_stitches_unsaved();
    if (unsaved_work[window] < least && !back_stitches_lost) return true;
    char question[160];
    const char* title = windowarray[window].title;
    std::snprintf(question, sizeof question, "The %s window has changes that were not saved.  Discard them?",
                  title ? title : "");
    return two_answer_query(question, "No, keep them", "Yes, discard") == 1;
}

bool may_discard_all(Unsaved least) {
    for (int window = 0; window < kWindowCount; ++window)
        if (!may_discard(window, least)) return false;
    return true;
}
