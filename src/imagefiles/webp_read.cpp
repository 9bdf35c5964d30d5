// WebP pictures through libwebp, as RGBA; of an animation its first frame,
// as a GIF's first image is read. A still picture that may be smaller is
// scaled by libwebp as it decodes, each pixel the mean of the block it
// stands for.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_orientation.h"

namespace {

// The most a WebP picture is divided by: past it the stitches' blocks have
// more than enough pixels and the decode costs no less.
constexpr int kMostReduction = 16;

DecodeStatus damaged(VP8StatusCode status, DecodedPicture& out) {
    if (status == VP8_STATUS_NOT_ENOUGH_DATA) out.damage = kDataEndsEarly;
    return DecodeStatus::Damaged;
}

// The orientation of the file's EXIF chunk, found by libwebp's demuxer.
int webp_orientation(std::span<const uint8_t> file) {
    const WebPData data{file.data(), file.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return kUpright;
    int orientation = kUpright;
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
        orientation = exif_orientation({chunk.chunk.bytes, chunk.chunk.size});
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return orientation;
}

// The first frame of an animation on its whole canvas, by libwebp's
// animation decoder, which cannot scale.
DecodeStatus first_frame(std::span<const uint8_t> file, DecodedPicture& out) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return DecodeStatus::Damaged;
    options.color_mode = MODE_RGBA;
    const WebPData data{file.data(), file.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return DecodeStatus::Damaged;
    uint8_t* canvas = nullptr;
    int timestamp = 0;
    const bool decoded = WebPAnimDecoderGetNext(decoder, &canvas, &timestamp);
    if (decoded) out.rgba.assign(canvas, canvas + size_t(out.width) * size_t(out.height) * 4);
    WebPAnimDecoderDelete(decoder);
    return decoded ? DecodeStatus::Done : DecodeStatus::Damaged;
}

}  // namespace

DecodeStatus decode_webp(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                         const PixelsNeeded& need) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WEBP", 4) != 0)
        return DecodeStatus::NotThisFormat;
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) return DecodeStatus::Damaged;
    if (const VP8StatusCode features = WebPGetFeatures(file.data(), file.size(), &config.input);
        features != VP8_STATUS_OK)
        return damaged(features, out);
    out.width = config.input.width;
    out.height = config.input.height;
    if (out.width <= 0 || out.height <= 0) return DecodeStatus::Damaged;
    const int orientation = webp_orientation(file);
    // libwebp holds a lossless picture (and a picture's alpha) whole as it
    // decodes, however it scales: the limit is on the file's size.
    if (!picture_fits(uint64_t(out.width), uint64_t(out.height), max_pixels)) {
        orient_size(out, orientation);
        return DecodeStatus::TooLarge;
    }
    if (config.input.has_animation) {
        const DecodeStatus status = first_frame(file, out);
        if (status == DecodeStatus::Done) orient_picture(out, orientation);
        return status;
    }
    out.reduction = largest_reduction(stored_need(need, orientation), out.width, out.height, kMostReduction);
    if (out.reduction > 1) {
        out.width = reduced_side(out.width, out.reduction);
        out.height = reduced_side(out.height, out.reduction);
        config.options.use_scaling = 1;
        config.options.scaled_width = out.width;
        config.options.scaled_height = out.height;
    }
    const size_t stride = size_t(out.width) * 4;
    out.rgba.resize(stride * size_t(out.height));
    config.output.colorspace = MODE_RGBA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = out.rgba.data();
    config.output.u.RGBA.stride = int(stride);
    config.output.u.RGBA.size = out.rgba.size();
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) return damaged(status, out);
    orient_picture(out, orientation);
    return DecodeStatus::Done;
}
