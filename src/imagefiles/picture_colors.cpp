#include "imagefiles/picture_colors.h"

#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/common_colors.h"

namespace {

ReducedColor over_white(PictureColor c) {
    // Adding 127 before the division rounds to the nearest value: v 0 at alpha 128 gives (0 +
    // 32385 + 127) / 255 = 127. Alpha 255 returns v unchanged and alpha 0 gives 255.
    const auto blend = [a = c.a](uint8_t v) { return uint8_t((v * a + 255 * (255 - a) + 127) / 255); };
    return {blend(c.r), blend(c.g), blend(c.b)};
}

// Indices past the end of a file's palette are black, as a display shows
// entries nobody set.
PictureColor entry(const DecodedPicture& p, uint8_t index) {
    return index < p.palette.size() ? p.palette[index] : PictureColor{0, 0, 0, 255};
}

// Every pixel made opaque, 4 bytes each as libimagequant takes them: an RGBA
// picture's own pixels are flattened where they lie, not copied.
std::vector<uint8_t> opaque_rgba(DecodedPicture& p) {
    const size_t n = size_t(p.width) * size_t(p.height);
    std::vector<uint8_t> rgba = p.indices.empty() ? std::move(p.rgba) : std::vector<uint8_t>();
    rgba.resize(n * 4);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* pixel = &rgba[4 * i];
        // c has to be a copy: for an RGBA picture the lines below overwrite the bytes it came
        // from.
        const PictureColor c =
            p.indices.empty() ? PictureColor{pixel[0], pixel[1], pixel[2], pixel[3]} : entry(p, p.indices[i]);
        const ReducedColor flat = over_white(c);
        pixel[0] = flat.r, pixel[1] = flat.g, pixel[2] = flat.b, pixel[3] = 255;
    }
    return rgba;
}

bool keep_indices(const DecodedPicture& p, int colors, IndexedPicture& out) {
    if (p.indices.empty()) return false;
    // The largest index decides, not the size of the file's palette: with indices up to 9 and 16
    // colours allowed, ten entries are kept, and any unused ones among them stay so that no pixel
    // needs renumbering.
    const uint8_t highest = *std::max_element(p.indices.begin(), p.indices.end());
    if (highest >= colors) return false;
    out.indices = p.indices;
    for (int i = 0; i <= highest; ++i) out.palette.push_back(over_white(entry(p, uint8_t(i))));
    return true;
}

bool keep_colors(const std::vector<uint8_t>& rgba, int colors, IndexedPicture& out) {
    const size_t n = rgba.size() / 4;
    std::unordered_map<uint32_t, uint8_t> index_of;
    out.indices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* c = &rgba[4 * i];
        const uint32_t key = uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
        // The next free index is offered for each pixel but stored only for a new colour. With 256
        // colours found it wraps to 0, which does no harm: a known colour keeps its stored index,
        // and a new one ends the search below.
        auto [at, added] = index_of.try_emplace(key, uint8_t(out.palette.size()));
        if (added) {
            if (int(out.palette.size()) == colors) {
                // Quantising appends its own colours, so those gathered here must go; the indices
                // may stay, as remap overwrites them.
                out.palette.clear();
                return false;
            }
            out.palette.push_back({c[0], c[1], c[2]});
        }
        out.indices[i] = at->second;
    }
    return true;
}

// These deleters let unique_ptr release the library's objects on every early return.
struct FreeAttr { void operator()(liq_attr* a) const { liq_attr_destroy(a); } };
struct FreeImage { void operator()(liq_image* i) const { liq_image_destroy(i); } };
struct FreeResult { void operator()(liq_result* r) const { liq_result_destroy(r); } };
struct FreeHistogram { void operator()(liq_histogram* h) const { liq_histogram_destroy(h); } };

// libimagequant converts a picture of more pixels than this row by row, and
// that path loses two row buffers on every call: larger pictures are given to
// it in strips of at most this many pixels.
constexpr size_t kWholePixels = (size_t{1} << 26) / 16;

// The palette is chosen from about this many pixels, evenly spread: its
// search costs with the pixels it looks at, and past some ten thousand a
// photo's 16 or 256 colours come out as good (the mean error of a 12 MP
// photo's reduction to 16 colours is the same to a hundredth of a step).
constexpr size_t kSamplePixels = size_t{1} << 16;

using Image = std::unique_ptr<liq_image, FreeImage>;

// Every step-th pixel of every step-th row, step the smallest that keeps the
// sample within kSamplePixels.
struct Sample {
    int width, height;
    std::vector<uint8_t> rgba;
};

Sample sample_pixels(const std::vector<uint8_t>& rgba, int width, int height) {
    int step = 1;
    while (size_t((width + step - 1) / step) * size_t((height + step - 1) / step) > kSamplePixels) ++step;
    Sample sample{(width + step - 1) / step, (height + step - 1) / step, {}};
    sample.rgba.reserve(size_t(sample.width) * size_t(sample.height) * 4);
    for (int y = 0; y < height; y += step)
        for (int x = 0; x < width; x += step) {
            const uint8_t* pixel = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            sample.rgba.insert(sample.rgba.end(), pixel, pixel + 4);
        }
    return sample;
}

// Each pixel the index of its nearest palette colour (squared RGB
// distance, the first of equals), remembered for the colours last seen: a
// photo repeats its colours closely, and libimagequant's own remap of a
// 12 MP picture was half of its load.
void remap_nearest(const std::vector<uint8_t>& rgba, const liq_palette* palette, std::vector<uint8_t>& indices) {
    struct Remembered {
        uint32_t key = UINT32_MAX;
        uint8_t index = 0;
    };
    constexpr int kBits = 16;
    std::vector<Remembered> cache(size_t{1} << kBits);
    indices.resize(rgba.size() / 4);
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint8_t* p = &rgba[4 * i];
        const uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        Remembered& slot = cache[(key * 2654435761u) >> (32 - kBits)];
        if (slot.key != key) {
            int best = INT32_MAX;
            for (unsigned k = 0; k < palette->count; ++k) {
                const liq_color& c = palette->entries[k];
                const int dr = c.r - p[0], dg = c.g - p[1], db = c.b - p[2];
                const int d = dr * dr + dg * dg + db * db;
                if (d < best) best = d, slot.index = uint8_t(k);
            }
            slot.key = key;
        }
        indices[i] = slot.index;
    }
}

// The quantiser's colours given to the picture and its pixels' indices and
// the palette to out: dithered by libimagequant strip by strip, else each
// pixel to its nearest colour.
bool remap(liq_result* result, liq_attr* attr, const std::vector<uint8_t>& rgba, int width, int height, bool dither,
           IndexedPicture& out) {
    out.indices.resize(rgba.size() / 4);
    if (dither) {
        liq_set_dithering_level(result, 1.0f);
        const int strip_rows = std::max(1, static_cast<int>(kWholePixels / static_cast<size_t>(width)));
        for (int top = 0; top < height; top += strip_rows) {
            const size_t first = size_t(top) * size_t(width);
            const int rows = std::min(strip_rows, height - top);
            const Image strip(liq_image_create_rgba(attr, rgba.data() + first * 4, width, rows, 0));
            if (!strip || liq_write_remapped_image(result, strip.get(), out.indices.data() + first,
                                                   size_t(width) * size_t(rows)) != LIQ_OK)
                return false;
        }
    }
    const liq_palette* palette = liq_get_palette(result);
    if (!dither) remap_nearest(rgba, palette, out.indices);
    for (unsigned i = 0; i < palette->count; ++i)
        out.palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    return true;
}

bool quantise(const std::vector<uint8_t>& rgba, int width, int height, int colors, bool dither, IndexedPicture& out) {
    // libimagequant's OpenMP workers spin between its many short parallel
    // steps, and on a busy machine that cost several times the wall time in
    // CPU for little gain. Its wait policy is read from the environment when
    // the runtime is loaded, before main, so the threads are capped instead.
    omp_set_num_threads(1);
    const std::unique_ptr<liq_attr, FreeAttr> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), colors) != LIQ_OK) return false;
    const Sample sample = sample_pixels(rgba, width, height);
    const Image image(liq_image_create_rgba(attr.get(), sample.rgba.data(), sample.width, sample.height, 0));
    const std::unique_ptr<liq_histogram, FreeHistogram> histogram(liq_histogram_create(attr.get()));
    if (!image || !histogram || liq_histogram_add_image(histogram.get(), attr.get(), image.get()) != LIQ_OK)
        return false;
    liq_result* raw = nullptr;
    if (liq_histogram_quantize(histogram.get(), attr.get(), &raw) != LIQ_OK) return false;
    const std::unique_ptr<liq_result, FreeResult> result(raw);
    return remap(result.get(), attr.get(), rgba, width, height, dither, out);
}

// A display of this many colours or fewer shows the screen's chrome in the
// picture's colours.
constexpr int kChromeFromPicture = 16;

bool readable(const std::vector<ReducedColor>& palette) {
    std::vector<_palData> entries;
    for (const ReducedColor& c : palette) entries.push_back({uint16_t(c.r * 257), uint16_t(c.g * 257), uint16_t(c.b * 257)});
    return has_readable_pair(entries.data(), int(entries.size()));
}

// A picture of few hues quantised for a small display can leave no two
// colours that text reads in, and the dialogs and titles drawn in them with
// it: two fewer colours then, and black and white in the last two entries,
// which the chrome takes and the import's best colours leave alone.
bool quantise_for_display(const std::vector<uint8_t>& rgba, int width, int height, int colors, bool dither,
                          IndexedPicture& out) {
    if (!quantise(rgba, width, height, colors, dither, out)) return false;
    if (colors > kChromeFromPicture || colors < 4 || readable(out.palette)) return true;
    out.indices.clear();
    out.palette.clear();
    if (!quantise(rgba, width, height, colors - 2, dither, out)) return false;
    out.palette.resize(size_t(colors) - 2, ReducedColor{0, 0, 0});
    out.palette.push_back({0, 0, 0});
    out.palette.push_back({255, 255, 255});
    return true;
}

}  // namespace

bool reduce_picture_colors(DecodedPicture picture, int colors, bool dither, IndexedPicture& out) {
    colors = std::clamp(colors, 2, 256);
    out = {picture.width, picture.height, {}, {}, {}, picture.reduction};
    if (keep_indices(picture, colors, out)) return true;
    const std::vector<uint8_t> rgba = opaque_rgba(picture);
    if (keep_colors(rgba, colors, out)) return true;
    if (!quantise_for_display(rgba, picture.width, picture.height, colors, dither, out)) return false;
    out.full_colors.resize(rgba.size() / 4);
    for (size_t i = 0; i < out.full_colors.size(); ++i) out.full_colors[i] = {rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]};
    return true;
}
