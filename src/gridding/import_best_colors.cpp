#include "gridding/import_best_colors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gridding/best_colors.h"
#include "gridding/color_difference.h"
#include "gridding/lab_clusters.h"
#include "gridding/color_analysis.h"
#include "gridding/stitch_areas.h"
#include "gridding/stitch_touches.h"
#include "model/full_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

namespace {

constexpr int16_t kBusyPointer = 5, kArrowPointer = 0;

Rgb rgb_of(const _palData& c) {
    return {static_cast<uint8_t>(c.palRed >> 8), static_cast<uint8_t>(c.palGreen >> 8),
            static_cast<uint8_t>(c.palBlue >> 8)};
}

_bitmap* import_bitmap() {
    const _metaPort* port = windowarray[kImportWindow].port;
    return port ? port->portBMap : nullptr;
}

// A picture that fits the display has its display colours as full colours;
// they are taken once, before Best colours repaint it.
void keep_display_colors(const _bitmap& bitmap) {
    FullColorPicture& full = import_full_colors;
    if (!full.empty() && full.width == bitmap.pixWidth && full.height == bitmap.pixHeight) return;
    std::vector<Rgb> colors;
    colors.reserve(static_cast<size_t>(bitmap.pixWidth) * static_cast<size_t>(bitmap.pixHeight));
    for (int y = 0; y < bitmap.pixHeight; ++y)
        for (int x = 0; x < bitmap.pixWidth; ++x) colors.push_back(rgb_of(load_palette[bitmap.rowTable[0][y][x]]));
    full = {bitmap.pixWidth, bitmap.pixHeight, std::move(colors)};
}

StitchGrid import_grid() { return {import.width, import.height, import.stitches_x, import.stitches_y}; }

// The grid the Best colours were last chosen for.
StitchGrid chosen_for = {0, 0, 0, 0};

bool same(const StitchGrid& a, const StitchGrid& b) {
    return a.width == b.width && a.height == b.height && a.across == b.across && a.down == b.down;
}

// Whether the kept colours are still all the Best colours, as chosen.
bool best_colors_kept() {
    if (import_best_colors < 1 || colormap.count != import_best_colors) return false;
    for (int k = 0; k < colormap.count; ++k)
        if (colormap.kept[k] != k) return false;
    return true;
}

// The colours are chosen on no more stitches than this (the import's
// stitches, or for a finer grid, such as one per pixel of a photo, a
// coarser one over the same picture): their means are held at once.
constexpr int kMostChoiceStitches = 1 << 18;
// The stitches' colours are found for this many stitches at a time.
constexpr int kBandStitches = 1 << 16;

StitchGrid choice_grid() {
    StitchGrid grid = import_grid();
    if (grid.stitches() <= kMostChoiceStitches) return grid;
    const double coarser = std::sqrt(double(grid.stitches()) / kMostChoiceStitches);
    grid.across = std::max(1, static_cast<int>(grid.across / coarser));
    grid.down = std::max(1, static_cast<int>(grid.down / coarser));
    return grid;
}

// Every display index becomes the colour nearest (CIEDE2000) its own: the
// picture as the display showed it, in the new colours.
void repaint(_bitmap& bitmap, const std::vector<Rgb>& colors) {
    std::vector<Lab> labs;
    for (const Rgb& c : colors) labs.push_back(srgb_to_lab(c.r, c.g, c.b));
    uint8_t to[kLoadPaletteSize];
    for (int i = 0; i < kLoadPaletteSize; ++i) {
        const Rgb c = rgb_of(load_palette[i]);
        to[i] = static_cast<uint8_t>(nearest_centre(srgb_to_lab(c.r, c.g, c.b), labs));
    }
    for (int y = 0; y < bitmap.pixHeight; ++y) {
        uint8_t* row = bitmap.rowTable[0][y];
        for (int x = 0; x < bitmap.pixWidth; ++x) row[x] = to[row[x]];
    }
}

}  // namespace

ImportColorRule import_color_rule = ImportColorRule::automatic;

bool best_colors_by_default() {
    switch (import_color_rule) {
    case ImportColorRule::best: return true;
    case ImportColorRule::frequent: return false;
    case ImportColorRule::automatic: break;
    }
    return !import_full_colors.empty();
}

void choose_import_best_colors(int n, const std::vector<Thread>& threads) {
    _bitmap* bitmap = import_bitmap();
    if (!bitmap || n < 1) return;
    set_pointer(kBusyPointer);
    keep_display_colors(*bitmap);
    n = std::min(n, static_cast<int>(max_kept_colors()));
    std::vector<Rgb> colors = best_colors(stitch_means(import_full_colors, choice_grid()), n, threads);
    if (!colors.empty()) {
        // Entry 0 is the screen's ground while the picture's colours are
        // shown: the darkest colour goes there. The kept colours' order comes
        // from their pixel counts, not from their entries.
        std::swap(colors.front(), *std::min_element(colors.begin(), colors.end(), [](const Rgb& a, const Rgb& b) {
            return srgb_to_lab(a.r, a.g, a.b).L < srgb_to_lab(b.r, b.g, b.b).L;
        }));
        repaint(*bitmap, colors);
        for (size_t i = 0; i < colors.size(); ++i)
            load_palette[i] = {static_cast<uint16_t>(colors[i].r << 8), static_cast<uint16_t>(colors[i].g << 8),
                               static_cast<uint16_t>(colors[i].b << 8)};
        import_best_colors = static_cast<int>(colors.size());
        chosen_for = import_grid();
        write_palette(load_palette, 0, kLoadPaletteSize - 1);
        rank_import_colors();
        // All of them, also one that no single pixel is nearest to (chosen for
        // stitches that mix colours): the ranks of indices without pixels
        // come in the order of the indices.
        for (size_t r = 0; r < colors.size(); ++r) colormap.keep[r] = 1;
        new_keepcolors(nullptr, 1);
    }
    set_pointer(kArrowPointer);
}

void follow_grid_with_best_colors(const std::vector<Thread>& threads) {
    if (best_colors_kept() && !same(chosen_for, import_grid())) choose_import_best_colors(import_best_colors, threads);
}

std::vector<uint8_t> import_best_stitches() {
    std::vector<Rgb> colors;
    for (int i = 0; i < import_best_colors; ++i) colors.push_back(rgb_of(load_palette[i]));
    const StitchGrid grid = import_grid();
    if (stitch_dither || clean_stitches) {
        // The touches look beyond each stitch: all the means at once.
        const std::vector<MeanColor> means = stitch_means(import_full_colors, grid);
        std::vector<uint8_t> stitches =
            stitch_dither ? diffused_colors(means, grid.across, colors) : nearest_colors(means, colors);
        if (clean_stitches) clean_confetti(stitches, grid.across, means, colors);
        return stitches;
    }
    std::vector<uint8_t> stitches;
    stitches.reserve(static_cast<size_t>(std::max(grid.stitches(), 0)));
    const int band = std::max(1, kBandStitches / std::max(grid.across, 1));
    for (int j = 0; j < grid.down; j += band) {
        const std::vector<uint8_t> rows = nearest_colors(stitch_means(import_full_colors, grid, j, band), colors);
        stitches.insert(stitches.end(), rows.begin(), rows.end());
    }
    return stitches;
}
