#include "gridding/source_layout.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <unordered_map>

#include "imagefiles/image_loading.h"
#include "imagefiles/picture_file.h"
#include "model/chart_colors.h"
#include "model/shared_state.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

uint32_t key_of(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

// The colour of each pixel as one number: values of one colour are one.
std::vector<uint32_t> pixel_colors(const SourcePicture& p) {
    std::vector<uint32_t> keys(p.values.size());
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = key_of(p.colours[p.values[i]]);
    return keys;
}

struct Spacing {
    int x = 0, y = 0;  // 0: no grid lines
};

// A lattice of one-pixel lines of the top-left pixel's colour, every x
// pixels across and y down to a closing line; stitches of at least one pixel
// inside the lines.
Spacing lattice_in_pixels(const SourcePicture& p, const std::vector<uint32_t>& keys) {
    const size_t w = size_t(p.width);
    if (p.width < 3 || p.height < 3) return {};
    const uint32_t line = keys[0];
    int sx = 1, sy = 1;
    while (sx < p.width && keys[w + size_t(sx)] != line) ++sx;
    while (sy < p.height && keys[size_t(sy) * w + 1] != line) ++sy;
    if (sx < 2 || sy < 2 || (p.width - 1) % sx != 0 || (p.height - 1) % sy != 0) return {};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x % sx == 0 || y % sy == 0) && keys[size_t(y) * w + size_t(x)] != line) return {};
    return {sx, sy};
}

Spacing grid_line_spacing(const SourcePicture& p, const std::vector<uint32_t>& keys,
                          const std::optional<GridRecord>& carried) {
    if (carried && grid_fits(*carried, p.width, p.height))
        return carried->grid_lines ? Spacing{carried->stitch_size_x, carried->stitch_size_y} : Spacing{};
    return lattice_in_pixels(p, keys);
}

struct ColorUse {
    Rgb color;
    size_t pixels = 0, first = 0;
};

}  // namespace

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
    const std::vector<uint32_t> keys = pixel_colors(p);
    const Spacing lines = grid_line_spacing(p, keys, carried);
    const auto on_line = [&](size_t i) {
        const int x = int(i % size_t(p.width)), y = int(i / size_t(p.width));
        return lines.x > 0 && (x % lines.x == 0 || y % lines.y == 0);
    };

    std::unordered_map<uint32_t, size_t> use_of;
    std::vector<ColorUse> uses;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (on_line(i)) continue;
        const auto [at, added] = use_of.try_emplace(keys[i], uses.size());
        if (added) uses.push_back({p.colours[p.values[i]], 0, i});
        ++uses[at->second].pixels;
    }
    std::vector<size_t> order(uses.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return uses[a].pixels != uses[b].pixels ? uses[a].pixels > uses[b].pixels : uses[a].first < uses[b].first;
    });

    LaidOutSource out;
    std::vector<uint8_t> index_of_use(uses.size());
    for (size_t k = 0; k < order.size(); ++k) {
        out.kept.push_back(uses[order[k]].color);
        if (k < size_t(kMaxKeptColors)) index_of_use[order[k]] = uint8_t(kept_color_index(int(k)));
    }
    if (out.kept.size() > size_t(kMaxKeptColors)) return out;
    out.values.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        out.values[i] = on_line(i) ? uint8_t(kBlackIndex) : index_of_use[use_of[keys[i]]];
    return out;
}

int fit_source_to_chart_layout(const char* path, const std::optional<GridRecord>& carried) {
    const Window& source = windowarray[kSourceWindow];
    SourcePicture picture;
    picture.width = source.bitmap_width;
    picture.height = source.bitmap_height;
    for (size_t v = 0; v < picture.colours.size(); ++v) {
        const _palData& c = output_palette[v];
        picture.colours[v] = {uint8_t(c.palRed >> 8), uint8_t(c.palGreen >> 8), uint8_t(c.palBlue >> 8)};
    }
    _metaPort* previous;
    change_port(source.port, &previous);
    const size_t w = size_t(picture.width);
    picture.values.resize(w * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        GetPixelRow(0, int16_t(y), int16_t(picture.width), picture.values.data() + w * size_t(y));

    int reached = 0;
    if (follows_chart_layout(picture, last_chart_index())) {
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
