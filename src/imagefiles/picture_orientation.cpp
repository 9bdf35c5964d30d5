#include "imagefiles/picture_orientation.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

struct FreeExif {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// Where the pixel at (x, y) of a stored picture w x h goes in the picture
// shown, for each Exif orientation.
struct Place {
    size_t x, y;
};

Place shown_place(int orientation, size_t x, size_t y, size_t w, size_t h) {
    switch (orientation) {
    case 2: return {w - 1 - x, y};              // mirrored left to right
    case 3: return {w - 1 - x, h - 1 - y};      // upside down
    case 4: return {x, h - 1 - y};              // mirrored top to bottom
    case 5: return {y, x};                      // mirrored along the diagonal
    case 6: return {h - 1 - y, x};              // turned a quarter clockwise to stand
    case 7: return {h - 1 - y, w - 1 - x};      // mirrored along the other diagonal
    case 8: return {y, w - 1 - x};              // turned a quarter anticlockwise to stand
    default: return {x, y};
    }
}

template <size_t kBytes>
void orient_pixels(std::vector<uint8_t>& pixels, int orientation, size_t w, size_t h) {
    std::vector<uint8_t> shown(pixels.size());
    const size_t shown_w = turns_quarter(orientation) ? h : w;
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const Place p = shown_place(orientation, x, y, w, h);
            std::memcpy(&shown[(p.y * shown_w + p.x) * kBytes], &pixels[(y * w + x) * kBytes], kBytes);
        }
    pixels = std::move(shown);
}

}  // namespace

int exif_orientation(std::span<const uint8_t> exif) {
    if (exif.empty()) return kUpright;
    // libexif finds the data behind its header; PNG's eXIf chunk and some
    // WebP writers leave the header out.
    std::vector<uint8_t> data(std::begin(kExifHeader), std::end(kExifHeader));
    if (exif.size() >= sizeof kExifHeader && std::equal(std::begin(kExifHeader), std::end(kExifHeader), exif.begin()))
        data.clear();
    data.insert(data.end(), exif.begin(), exif.end());
    const std::unique_ptr<ExifData, FreeExif> parsed(exif_data_new());
    if (!parsed) return kUpright;
    // As stored: no tags made up for the ones the standard asks for.
    exif_data_unset_option(parsed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(parsed.get(), data.data(), unsigned(data.size()));
    const ExifEntry* entry = exif_content_get_entry(parsed->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2) return kUpright;
    const int orientation = exif_get_short(entry->data, exif_data_get_byte_order(parsed.get()));
    return orientation >= 1 && orientation <= 8 ? orientation : kUpright;
}

PixelsNeeded stored_need(const PixelsNeeded& need, int orientation) {
    if (!turns_quarter(orientation)) return need;
    return {need.stitches_y, need.stitches_x, need.stitch_size_y, need.stitch_size_x};
}

void orient_size(DecodedPicture& picture, int orientation) {
    if (turns_quarter(orientation)) std::swap(picture.width, picture.height);
}

void orient_picture(DecodedPicture& picture, int orientation) {
    if (orientation <= kUpright || orientation > 8) return;
    const size_t w = size_t(picture.width), h = size_t(picture.height);
    if (!picture.rgba.empty() && picture.rgba.size() == w * h * 4)
        orient_pixels<4>(picture.rgba, orientation, w, h);
    else if (picture.rgba.empty() && picture.indices.size() == w * h)
        orient_pixels<1>(picture.indices, orientation, w, h);
    else
        return;
    if (turns_quarter(orientation)) std::swap(picture.width, picture.height);
}
