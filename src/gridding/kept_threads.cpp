#include "gridding/kept_threads.h"

#include <algorithm>

#include "gridding/color_difference.h"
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
    const size_t kept = static_cast<size_t>(colormap.count);
    std::vector<std::vector<double>> differences(kept);
    for (size_t k = 0; k < kept; ++k) {
        const KeptRgb c = kept_rgb(static_cast<int>(k));
        const Lab lab = srgb_to_lab(c.red, c.green, c.blue);
        for (const Lab& t : labs) differences[k].push_back(ciede2000(lab, t));
    }
    // The nearest pair of a colour without a thread and a free thread is
    // matched first, until every colour has its own thread (or threads run out).
    std::vector<ThreadMatch> matches(kept, ThreadMatch{nullptr, 0});
    std::vector<bool> taken(threads.size(), false);
    for (size_t round = 0; round < std::min(kept, threads.size()); ++round) {
        size_t best_k = kept, best_t = 0;
        for (size_t k = 0; k < kept; ++k) {
            if (matches[k].thread) continue;
            for (size_t t = 0; t < threads.size(); ++t)
                if (!taken[t] && (best_k == kept || differences[k][t] < differences[best_k][best_t])) {
                    best_k = k;
                    best_t = t;
                }
        }
        taken[best_t] = true;
        matches[best_k] = {&threads[best_t], differences[best_k][best_t]};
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
