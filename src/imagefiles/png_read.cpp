// PNG pictures through libpng's simplified reader: palette files keep their
// indices and palette, all others come as RGBA.
#include <png.h>

#include <algorithm>

#include "imagefiles/byte_order.h"
#include "imagefiles/decoded_picture.h"

namespace {

// png_image_free may be called on an image already freed.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

// Whether every chunk before IEND lies within the file. libpng allocates a
// chunk's declared length as soon as it has read the length and the type, so
// a damaged length would cost up to 2 GB for a file of a few bytes.
bool chunks_fit(std::span<const uint8_t> file, size_t at) {
    constexpr size_t kHeader = 8, kFraming = 12;  // length and type; then the CRC
    while (at + kHeader <= file.size()) {
        const size_t length = get_be32(file.data() + at);
        if (file.size() - at < kFraming || length > file.size() - at - kFraming) return false;
        if (std::equal(file.begin() + at + 4, file.begin() + at + 8, "IEND")) return true;
        at += kFraming + length;
    }
    return true;  // cut short: libpng tells
}

}  // namespace

DecodeStatus decode_png(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    constexpr size_t kSignature = 8;
    if (file.size() < kSignature || png_sig_cmp(file.data(), 0, kSignature) != 0)
        return DecodeStatus::NotThisFormat;
    if (!chunks_fit(file, kSignature)) return DecodeStatus::Damaged;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return DecodeStatus::Damaged;
    out.width = int(image.width);
    out.height = int(image.height);
    if (!picture_fits(image.width, image.height, max_pixels)) return DecodeStatus::TooLarge;
    if (image.format & PNG_FORMAT_FLAG_COLORMAP) {
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
        out.indices.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.indices.data(), 0, colormap.data()))
            return DecodeStatus::Damaged;
        for (png_uint_32 i = 0; i < image.colormap_entries; ++i) {
            const uint8_t* c = &colormap[i * 4];
            out.palette.push_back({c[0], c[1], c[2], c[3]});
        }
    } else {
        image.format = PNG_FORMAT_RGBA;
        out.rgba.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return DecodeStatus::Damaged;
    }
    return DecodeStatus::Done;
}
