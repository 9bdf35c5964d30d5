#include "gridding/kept_threads.h"

#include "gridding/color_analysis.h"
#include "model/shared_state.h"

namespace {

// Part of the gridded source's road, the map sends the pixel values 0 and 1
// to no kept colour (-2, -1); the colour analysis of an import never maps
// below 0.
bool from_loaded_source() { return colormap.map[0] < 0; }

bool is_fixed_entry(int index) { return index == 0 || index == 1 || index == 14 || index == 15; }

_palData& import_entry(int k) { return load_palette[colormap.sorted[colormap.kept[k]]]; }

}  // namespace

_palData kept_color(int k) {
    return from_loaded_source() ? output_palette[k + kKeptColorBase] : import_entry(k);
}

KeptRgb kept_rgb(int k) {
    const _palData c = kept_color(k);
    return {static_cast<uint8_t>(c.palRed >> 8), static_cast<uint8_t>(c.palGreen >> 8),
            static_cast<uint8_t>(c.palBlue >> 8)};
}

std::vector<ThreadMatch> match_kept_colors(const std::vector<Thread>& threads) {
    std::vector<ThreadMatch> matches;
    for (int k = 0; k < colormap.count; ++k) {
        const KeptRgb c = kept_rgb(k);
        matches.push_back(nearest_thread(threads, c.red, c.green, c.blue));
    }
    return matches;
}

void snap_kept_colors(const std::vector<Thread>& threads) {
    if (threads.empty()) return;
    const std::vector<ThreadMatch> matches = match_kept_colors(threads);
    for (int k = 0; k < colormap.count; ++k) {
        const Thread& t = *matches[k].thread;
        const _palData c = {static_cast<uint16_t>(t.red << 8), static_cast<uint16_t>(t.green << 8),
                            static_cast<uint16_t>(t.blue << 8)};
        if (from_loaded_source()) {
            // The fixed entries stay: the chart draws them as grey and white.
            if (!is_fixed_entry(k + kKeptColorBase)) output_palette[k + kKeptColorBase] = c;
        } else {
            import_entry(k) = c;
        }
    }
    if (!from_loaded_source()) move_to_palettes();
}
