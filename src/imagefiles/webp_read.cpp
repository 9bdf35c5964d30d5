// WebP pictures through libwebp, as RGBA; animations are not read.
#include <webp/decode.h>

#include <cstring>

#include "imagefiles/decoded_picture.h"

DecodeStatus decode_webp(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    // The size test comes first so that both comparisons stay inside the data; bytes 4 to 7, the
    // RIFF length, are not compared.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WEBP", 4) != 0)
        return DecodeStatus::NotThisFormat;
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK) return DecodeStatus::Damaged;
    if (features.has_animation) return DecodeStatus::Unsupported;
    // Set before the checks below, so a TooLarge result still carries the picture's size.
    out.width = features.width;
    out.height = features.height;
    if (features.width <= 0 || features.height <= 0) return DecodeStatus::Damaged;
    // Has to precede the resize, which would otherwise allocate whatever size the header declares.
    if (!picture_fits(uint64_t(features.width), uint64_t(features.height), max_pixels)) return DecodeStatus::TooLarge;
    // Four bytes a pixel without padding: 100 pixels make 400 bytes.
    const size_t stride = size_t(features.width) * 4;
    out.rgba.resize(stride * size_t(features.height));
    if (!WebPDecodeRGBAInto(file.data(), file.size(), out.rgba.data(), out.rgba.size(), int(stride)))
        return DecodeStatus::Damaged;
    return DecodeStatus::Done;
}
