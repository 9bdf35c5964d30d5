// Pictures of the formats people have today (PNG, JPEG, GIF, BMP, WebP), and
// PCX and ILBM pictures deeper than the display, as their decoders hand them
// over, before they are reduced to the display's colours. Every decoder is a pure function over the file's bytes: it checks
// the file's signature, then the picture's size against a pixel limit before
// it allocates, then decodes.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "imagefiles/picture_reduction.h"

struct PictureColor {
    uint8_t r, g, b, a;  // a: 0 transparent, 255 opaque
};

// Colour indices into a palette (files that have one), or else RGBA pixels;
// rows top to bottom.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;       // a byte a pixel, with palette
    std::vector<PictureColor> palette;  // may be shorter than the indices need
    std::vector<uint8_t> rgba;          // 4 bytes a pixel, when there is no palette
    int reduction = 1;  // the file's width and height divided by it, rounded up
    // With DecodeStatus::Damaged, what is wrong: a format of one %s, the
    // file's name ("%s: the picture data ends early"); null for no more than
    // that the file cannot be read.
    const char* damage = nullptr;
};

enum class DecodeStatus {
    Done,
    NotThisFormat,  // the signature is another format's
    TooLarge,       // width and height are set to the header's
    Unsupported,    // a variant of the format that is not read
    Damaged,
};

// The kit's coordinates are signed 16-bit; the whole picture must also stay
// within a pixel count that memory can hold several copies of.
constexpr uint64_t kMaxPicturePixels = uint64_t(1) << 26;
constexpr uint64_t kMaxPictureSide = INT16_MAX;

inline bool picture_fits(uint64_t width, uint64_t height, uint64_t max_pixels) {
    return width <= kMaxPictureSide && height <= kMaxPictureSide && width * height <= max_pixels;
}

// A PNG picture of true colours is reduced by a whole factor as its rows
// are read when need allows.
DecodeStatus decode_png(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                        const PixelsNeeded& need = {});
// A JPEG picture is decoded at 1/2, 1/4 or 1/8 of its size when need allows.
DecodeStatus decode_jpeg(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                         const PixelsNeeded& need = {});
DecodeStatus decode_gif(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out);
DecodeStatus decode_bmp(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out);
// A WebP picture is scaled down by a whole factor as it decodes when need
// allows.
DecodeStatus decode_webp(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                         const PixelsNeeded& need = {});
// PCX and ILBM pictures with more bits a pixel than the display, which the
// port readers would cut to its low bits.
DecodeStatus decode_pcx(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out);
DecodeStatus decode_ilbm(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out);
