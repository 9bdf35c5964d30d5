#include "gridding/kept_threads.h"

#include "model/chart_colors.h"
#include "model/shared_state.h"

namespace {

// After Load Gridded Source the map sends the pixel values 0 and 1 to no
// kept colour (-2, -1); the colour analysis of an import never maps below 0.
bool from_loaded_source() { return colormap.map[0] < 0; }

_palData& import_entry(int k) { return load_palette[colormap.sorted[colormap.kept[k]]]; }

}  // namespace

KeptRgb kept_rgb(int k) {
    // output_palette holds what the chart shows, Change Colors' mixing included.
    const _palData c = output_palette[kept_color_index(k)];
    return {static_cast<uint8_t>(c.palRed >> 8), static_cast<uint8_t>(c.palGreen >> 8),
            static_cast<uint8_t>(c.palBlue >> 8)};
}

std::vector<ThreadMatch> match_kept_colors(const std::vector<Thread>& threads) {
    const std::vector<Lab> labs = thread_labs(threads);
    std::vector<ThreadMatch> matches;
    for (int k = 0; k < colormap.count; ++k) {
        const KeptRgb c = kept_rgb(k);
        matches.push_back(nearest_thread(threads, labs, c.red, c.green, c.blue));
    }
    return matches;
}

void snap_kept_colors(const std::vector<Thread>& threads) {
    if (threads.empty()) return;
    const std::vector<ThreadMatch> matches = match_kept_colors(threads);
    const bool loaded = from_loaded_source();
    for (int k = 0; k < colormap.count; ++k) {
        const Thread& t = *matches[k].thread;
        const _palData c = {static_cast<uint16_t>(t.red << 8), static_cast<uint16_t>(t.green << 8),
                            static_cast<uint16_t>(t.blue << 8)};
        output_palette[kept_color_index(k)] = c;
        if (!loaded) import_entry(k) = c;
    }
}
