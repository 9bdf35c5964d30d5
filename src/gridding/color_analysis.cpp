#include "gridding/color_analysis.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

namespace {

constexpr int kMappedRanks = 20;  // only the most frequent colours are kept or mapped
constexpr int kCellWidth = 9, kCellHeight = 5;
constexpr int16_t kBusyPointer = 5, kArrowPointer = 0;

// Draws on the screen in replace mode, solid, with the pointer hidden; the
// port, its pen and the pointer are put back at the end of the scope.
class ScreenPen {
public:
    ScreenPen() {
        change_port(theport, &previous_);
        GetPenState(&pen_);
        PenMode(0);
        PenPattern(1);
        HideCursor();
    }
    ~ScreenPen() {
        ShowCursor();
        SetPenState(&pen_);
        SetPort(previous_);
    }
    ScreenPen(const ScreenPen&) = delete;
    ScreenPen& operator=(const ScreenPen&) = delete;

private:
    _metaPort* previous_;
    _penState pen_;
};

void fill_on_screen(const _rect& r, int32_t colour) {
    ScreenPen pen;
    PenColor(colour);
    PaintRect(&r);
}

// A kept colour beside its row of the mapping grid.
void draw_swatch(const _rect& r, int32_t colour) {
    ScreenPen pen;
    PenColor(colour);
    PaintRect(&r);
    PenColor(greyishColor);
    FrameRect(&r);
}

void count_pixels(const _bitmap* bitmap) {
    if (!bitmap) return;
    for (int y = 0; y < bitmap->pixHeight; ++y) {
        const uint8_t* row = bitmap->rowTable[0][y];
        for (int x = 0; x < bitmap->pixWidth; ++x) ++colormap.counts[row[x]];
    }
}

// The colour index not yet ranked with the most pixels; the lowest on a tie.
int most_frequent_left(const bool (&taken)[kRanks]) {
    int best = -1;
    for (int index = 0; index < kRanks; ++index)
        if (!taken[index] && (best < 0 || colormap.counts[index] > colormap.counts[best])) best = index;
    return best;
}

// Squared distance of two colours at a quarter of their channels' precision.
uint32_t distance(const _palData& a, const _palData& b) {
    const int dr = a.palRed / 4 - b.palRed / 4;
    const int dg = a.palGreen / 4 - b.palGreen / 4;
    const int db = a.palBlue / 4 - b.palBlue / 4;
    return static_cast<uint32_t>(dr * dr) + static_cast<uint32_t>(dg * dg) + static_cast<uint32_t>(db * db);
}

const _palData& colour_of_rank(int rank) { return load_palette[colormap.sorted[rank]]; }

// The kept colour nearest to the colour of rank; a kept colour finds itself
// unless an earlier kept colour is the same.
int16_t nearest_kept(int rank) {
    uint32_t best_distance = std::numeric_limits<uint32_t>::max();
    int16_t best = colormap.map[rank];
    for (int k = 0; k < colormap.count; ++k) {
        const int e = colormap.kept[k];
        const uint32_t d = distance(colour_of_rank(rank), colour_of_rank(e));
        if (d < best_distance || e == rank) {
            best_distance = d;
            best = static_cast<int16_t>(k);
        }
        if (d == 0) break;
    }
    return best;
}

}  // namespace

void guess_impconfig() {
    set_pointer(kBusyPointer);
    write_palette(load_palette, 0, kLoadPaletteSize - 1);
    Window& picture = windowarray[kImportWindow];
    import.stitches_x = import.width = picture.bitmap_width;
    import.stitches_y = import.height = picture.bitmap_height;
    import.stitch_size_x = import.stitch_size_y = 1;
    import.origin_x = import.origin_y = 0;
    rank_import_colors();
    set_pointer(kArrowPointer);
}

void rank_import_colors() {
    std::fill(std::begin(colormap.counts), std::end(colormap.counts), 0);
    std::fill(std::begin(colormap.sorted), std::end(colormap.sorted), 0);
    const _metaPort* picture = windowarray[kImportWindow].port;
    count_pixels(picture ? picture->portBMap : nullptr);

    bool taken[kRanks] = {};
    for (int r = 0; r < kRanks; ++r) {
        const int index = most_frequent_left(taken);
        taken[index] = true;
        colormap.sorted[r] = static_cast<uint8_t>(index);
    }
    // The number kept at the end of the last import is proposed again, as
    // many of them as the picture has colours; what a picture of fewer colours
    // could not keep is proposed to the next.
    int proposed = colormap.count;
    if (colormap.count == colormap.present && colormap.proposed > colormap.count) proposed = colormap.proposed;
    colormap.proposed = static_cast<uint8_t>(proposed);
    colormap.present = 0;
    for (int r = 0; r < kRanks; ++r) {
        colormap.rank[colormap.sorted[r]] = static_cast<uint8_t>(r);
        const bool present = colormap.counts[colormap.sorted[r]] > 0;
        colormap.present = static_cast<int16_t>(colormap.present + (present ? 1 : 0));
        colormap.keep[r] = r < proposed && present ? 1 : 0;
    }
    new_keepcolors(nullptr, 1);
}

void new_keepcolors(_rect* grid, uint8_t remap) {
    _rect swatch = {};
    if (grid)
        SetRect(&swatch, grid->Xmin - 7, grid->Ymin, grid->Xmin - 2, grid->Ymin + kCellHeight);
    colormap.count = 0;
    for (int r = 0; r < kRanks; ++r) {
        if (!colormap.keep[r] || colormap.count >= max_kept_colors()) continue;
        colormap.kept[colormap.count++] = static_cast<uint8_t>(r);
        if (grid) {
            draw_swatch(swatch, colormap.sorted[r]);
            OffsetRect(&swatch, 0, kCellHeight);
        }
    }
    if (!remap) return;

    if (grid) {
        // One down, so that the bottom line of the last swatch stays.
        OffsetRect(&swatch, 0, 1);
        for (int k = colormap.count; k < kMaxKeptColors; ++k) {
            fill_on_screen(swatch, lightColor);
            OffsetRect(&swatch, 0, kCellHeight);
        }
    }
    for (int i = 0; colormap.count && i < kMappedRanks; ++i) {
        const int16_t k = nearest_kept(i);
        if (k == colormap.map[i]) continue;
        if (grid) drawmapgad(i, grid, 0);
        colormap.map[i] = k;
        if (grid) drawmapgad(i, grid, 1);
    }
    // The colours past the grid's 20 cannot be mapped by hand; they too
    // become their nearest kept colour, not whatever an earlier picture left.
    for (int i = kMappedRanks; colormap.count && i < kRanks; ++i) colormap.map[i] = nearest_kept(i);
    move_to_palettes();
}

void move_to_palettes() {
    // Every colour index the picture can use, so that the preview shows
    // pictures of more than 20 colours as import processing will make them.
    for (int i = 0; i < kRanks; ++i) {
        const int k = colormap.map[i];
        if (k >= 0 && k < colormap.count) preview_palette[colormap.sorted[i]] = colour_of_rank(colormap.kept[k]);
    }
    for (int k = 0; k < colormap.count; ++k) output_palette[kept_color_index(k)] = colour_of_rank(colormap.kept[k]);
    set_fixed_chart_entries(output_palette);
}

void drawmapgad(int rank, _rect* grid, uint8_t on) {
    const int row = colormap.map[rank];
    _rect mark;
    SetRect(&mark, grid->Xmin + kCellWidth * rank + 1, grid->Ymin + kCellHeight * row + 1,
            grid->Xmin + kCellWidth * (rank + 1) - 1, grid->Ymin + kCellHeight * (row + 1) - 1);
    fill_on_screen(mark, on ? darkColor : lightColor);
}

void drawkeepgad(int rank, _rect* row, uint8_t on) {
    _rect mark;
    SetRect(&mark, row->Xmin + kCellWidth * rank + 1, row->Ymin + 1, row->Xmin + kCellWidth * (rank + 1) - 1,
            row->Ymax - 1);
    fill_on_screen(mark, on ? darkColor : lightColor);
}
