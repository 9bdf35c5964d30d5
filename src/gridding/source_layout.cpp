/*
 * Renumbers the source window's pixels into chart indices, working on a copy of pixels and
 * palette. A picture already in the layout is only measured for its highest kept colour. Otherwise
 * values of equal colour are merged, grid lines are located, the stitch colours are ranked by use,
 * and each pixel gets the index of its colour's rank. Palette and window are written only once the
 * number of colours has passed the limit, so a picture with too many leaves both as they were.
 */
#include "gridding/source_layout.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "imagefiles/image_loading.h"
#include "imagefiles/picture_file.h"
#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

uint32_t key_of(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// Each value as the first value of its colour: values of one colour are one.
using ColourIds = std::array<uint8_t, 256>;
// If values 3, 7 and 9 alone are white, all three map to 3, so white is counted and ranked once
// however many values stand for it.
ColourIds colour_ids(const SourcePicture& p) {
    ColourIds id{};
    for (size_t v = 0; v < id.size(); ++v) {
        id[v] = uint8_t(v);
        for (size_t u = 0; u < v; ++u)
            if (key_of(p.colours[u]) == key_of(p.colours[v])) {
                id[v] = uint8_t(u);
                break;
            }
    }
    return id;
}

struct Spacing {
    int x = 0, y = 0;  // 0: no grid lines
};

// A lattice of one-pixel lines of the top-left pixel's colour, every x
// pixels across and y down to a closing line; stitches of at least one pixel
// inside the lines.
Spacing lattice_in_pixels(const SourcePicture& p, const ColourIds& id) {
    // Two lines with a stitch between them need 3 pixels; this also keeps the reads at row and
    // column 1 inside the picture.
    if (p.width < 3 || p.height < 3) return {};
    const auto at = [&](int x, int y) { return id[p.values[size_t(y) * size_t(p.width) + size_t(x)]]; };
    const uint8_t line = at(0, 0);
    // The spacing is read along row 1 and column 1, because row 0 and column 0 would themselves be
    // lines. In a picture 21 wide, a next line at x = 5 gives 5, and (21 - 1) % 5 == 0 puts a
    // closing line on the last column. When no further line is found, sx ends at the width, which
    // fails that same division test.
    int sx = 1, sy = 1;
    while (sx < p.width && at(sx, 1) != line) ++sx;
    while (sy < p.height && at(1, sy) != line) ++sy;
    if (sx < 2 || sy < 2 || (p.width - 1) % sx != 0 || (p.height - 1) % sy != 0) return {};
    // Only the places where lines must run are checked, so a stitch may hold the line's colour
    // without spoiling the lattice.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x % sx == 0 || y % sy == 0) && at(x, y) != line) return {};
    return {sx, sy};
}

Spacing grid_line_spacing(const SourcePicture& p, const ColourIds& id, const std::optional<GridRecord>& carried) {
    // A carried grid that fits settles the matter even when it has no lines: the pixels are then
    // not searched for a lattice.
    if (carried && grid_fits(*carried, p.width, p.height))
        return carried->grid_lines ? Spacing{carried->stitch_size_x, carried->stitch_size_y} : Spacing{};
    return lattice_in_pixels(p, id);
}

// first is a position in the row-by-row pixels and means something only once pixels is above 0.
struct ColourUse {
    size_t pixels = 0, first = 0;
};

}  // namespace

// Only values that occur in the pixels are judged, so unused palette entries cannot make a picture
// fail. The grid line value must be exactly black, with all three channels 0.
bool follows_chart_layout(const SourcePicture& picture, int last_index) {
    std::array<bool, 256> used{};
    for (const uint8_t v : picture.values) used[v] = true;
    for (int v = 0; v < 256; ++v) {
        if (!used[size_t(v)]) continue;
        const bool fits = v == kBlackIndex ? key_of(picture.colours[0]) == 0 : v <= last_index && kept_color_at(v) >= 0;
        if (!fits) return false;
    }
    return true;
}

LaidOutSource lay_out_source(const SourcePicture& p, const std::optional<GridRecord>& carried) {
    const ColourIds id = colour_ids(p);
    const Spacing lines = grid_line_spacing(p, id, carried);
    const auto on_line = [&](size_t i) {
        const int x = int(i % size_t(p.width)), y = int(i / size_t(p.width));
        // The test for x > 0 comes first, as the remainders would otherwise divide by 0 in a
        // picture without lines.
        return lines.x > 0 && (x % lines.x == 0 || y % lines.y == 0);
    };

    std::array<ColourUse, 256> uses{};
    for (size_t i = 0; i < p.values.size(); ++i) {
        // Pixels on lines are not counted, so a colour seen only in the lines takes up no kept
        // colour.
        if (on_line(i)) continue;
        ColourUse& use = uses[id[p.values[i]]];
        if (use.pixels++ == 0) use.first = i;
    }
    std::vector<uint8_t> order;
    for (size_t c = 0; c < uses.size(); ++c)
        if (uses[c].pixels > 0) order.push_back(uint8_t(c));
    // Two colours cannot share a first pixel, so no tie is left and the order does not depend on
    // how the file numbered them.
    std::sort(order.begin(), order.end(), [&](uint8_t a, uint8_t b) {
        return uses[a].pixels != uses[b].pixels ? uses[a].pixels > uses[b].pixels : uses[a].first < uses[b].first;
    });

    LaidOutSource out;
    ColourIds index_of{};
    for (size_t k = 0; k < order.size(); ++k) {
        out.kept.push_back(p.colours[order[k]]);
        // Past the limit colours get no index, but kept goes on collecting them so that the caller
        // can report the full count.
        if (k < size_t(kMaxKeptColors)) index_of[order[k]] = uint8_t(kept_color_index(int(k)));
    }
    if (out.kept.size() > size_t(kMaxKeptColors)) return out;
    out.values.resize(p.values.size());
    // Place decides before colour: a pixel on a line becomes the line index, while a stitch pixel
    // of the same colour gets its kept index.
    for (size_t i = 0; i < p.values.size(); ++i)
        out.values[i] = on_line(i) ? uint8_t(kBlackIndex) : index_of[id[p.values[i]]];
    return out;
}

int fit_source_to_chart_layout(const char* path, const std::optional<GridRecord>& carried) {
    const Window& source = windowarray[kSourceWindow];
    SourcePicture picture;
    picture.width = source.bitmap_width;
    picture.height = source.bitmap_height;
    for (size_t v = 0; v < picture.colours.size(); ++v) {
        const _palData& c = output_palette[v];
        // The palette holds 16 bits a channel and only the high byte is used; the way back shifts
        // it up again, so 0xFFFF returns as 0xFF00.
        picture.colours[v] = {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)};
    }
    _metaPort* previous;
    // The rows are read from the current port, so the source's is made current here and the
    // previous one restored at the single exit below.
    change_port(source.port, &previous);
    const size_t w = size_t(picture.width);
    picture.values.resize(w * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        GetPixelRow(0, int16_t(y), int16_t(picture.width), picture.values.data() + w * size_t(y));

    int reached = 0;
    if (follows_chart_layout(picture, last_chart_index())) {
        // The highest kept colour counts, not how many differ: a picture using only kept colours 0
        // and 4 reaches 5.
        for (const uint8_t v : picture.values) reached = std::max(reached, kept_color_at(v) + 1);
    } else {
        LaidOutSource laid = lay_out_source(picture, carried);
        reached = int(laid.kept.size());
        if (laid.kept.size() > size_t(max_kept_colors())) {
            say_too_many_source_colors(path, reached);
            reached = -1;
        } else {
            for (size_t k = 0; k < laid.kept.size(); ++k) {
                const Rgb c = laid.kept[k];
                output_palette[kept_color_index(int(k))] = {uint16_t(c.r << 8), uint16_t(c.g << 8),
                                                            uint16_t(c.b << 8)};
            }
            IndexedPicture indexed;
            indexed.width = picture.width;
            indexed.height = picture.height;
            indexed.indices = std::move(laid.values);
            if (!put_indexed_picture(indexed)) {
                std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
                reached = -1;
            }
        }
    }
    SetPort(previous);
    return reached;
}
