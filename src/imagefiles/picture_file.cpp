/*
 * Loads a picture file into colour indices and a palette, and draws such a picture into the
 * current port. Loading reads the file whole, runs the decoder chosen by format, turns its status
 * into a text in msg, and reduces the colours. Drawing and handing over the palette are separate
 * calls on the resulting IndexedPicture, so a caller can set the display's colours between them.
 */
#include "imagefiles/picture_file.h"

#include <cstdio>
#include <new>
#include <utility>
#include <vector>

#include "imagefiles/iff.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_rows.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

bool dither_pictures = false;

namespace {

struct Decoder {
    const char* name;
    // Takes the file's bytes, the pixel limit, the picture to fill and the size needed; decoders
    // without that last parameter are wrapped by at_size.
    DecodeStatus (*decode)(std::span<const uint8_t>, uint64_t, DecodedPicture&, const PixelsNeeded&);
};

// A decoder that hands its picture over at its size whatever is needed.
template <DecodeStatus (*decode)(std::span<const uint8_t>, uint64_t, DecodedPicture&)>
DecodeStatus at_size(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out, const PixelsNeeded&) {
    return decode(file, max_pixels, out);
}

// The name goes into the messages of report. Formats without a case of their own, Cut and Unknown
// among them, reach the WebP decoder, so callers must pass a format that read_picture_file
// accepts.
Decoder decoder_for(PictureFormat format) {
    switch (format) {
    case PictureFormat::Png: return {"PNG", decode_png};
    case PictureFormat::Jpeg: return {"JPEG", decode_jpeg};
    case PictureFormat::Gif: return {"GIF", at_size<decode_gif>};
    case PictureFormat::Bmp: return {"BMP", at_size<decode_bmp>};
    case PictureFormat::Pcx: return {"PCX", at_size<decode_pcx>};
    case PictureFormat::Ilbm: return {"IFF", at_size<decode_ilbm>};
    default: return {"WebP", decode_webp};
    }
}

// Appends to bytes in chunks of 64 KB, so the size need not be known beforehand. An empty file
// succeeds with no bytes and is left to the decoder to refuse.
bool read_whole(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    uint8_t buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error; ferror tells them apart, and must be asked
    // before fclose.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// True for Done alone; otherwise msg holds the reason. The size in the TooLarge text comes from
// the picture, so a decoder must set width and height before returning that status.
bool report(DecodeStatus status, const char* path, const char* format, const DecodedPicture& p) {
    switch (status) {
    case DecodeStatus::Done: return true;
    case DecodeStatus::NotThisFormat: std::snprintf(msg, kMsgSize, "%s is not a %s file", path, format); break;
    case DecodeStatus::TooLarge:
        std::snprintf(msg, kMsgSize, "%s is too large: %d x %d pixels", path, p.width, p.height);
        break;
    case DecodeStatus::Unsupported:
        std::snprintf(msg, kMsgSize, "%s is a kind of %s file that cannot be read", path, format);
        break;
    // damage is itself a format with one %s for the path, not finished text.
    case DecodeStatus::Damaged: std::snprintf(msg, kMsgSize, p.damage ? p.damage : "Could not read %s", path); break;
    }
    return false;
}

}  // namespace

bool read_picture_file(const char* path, PictureFormat format, int colors, IndexedPicture& out, uint64_t max_pixels,
                       const PixelsNeeded& need) {
    const Decoder decoder = decoder_for(format);
    // The pictures here are held whole, some of them several times over.
    try {
        std::vector<uint8_t> bytes;
        if (!read_whole(path, bytes)) {
            std::snprintf(msg, kMsgSize, "Can't open %s", path);
            return false;
        }
        DecodedPicture decoded;
        if (!report(decoder.decode(bytes, max_pixels, decoded, need), path, decoder.name, decoded)) return false;
        // Gives the file's memory back before the reduction, which needs buffers of its own.
        bytes = {};
        // A failed reduction and a bad_alloc thrown anywhere above both end at the memory message
        // below.
        if (reduce_picture_colors(std::move(decoded), colors, dither_pictures, out)) return true;
    } catch (const std::bad_alloc&) {
    }
    std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
    return false;
}

bool put_indexed_picture(const IndexedPicture& picture) {
    _metaPort* port;
    GetPort(&port);
    const _bitmap* bitmap = port->portBMap;
    const int bits = bitmap->pixBits, planes = bitmap->pixPlanes;
    // Bytes of one plane's row at the port's depth; the buffer holds one such row for each plane
    // and is refilled for every y.
    const size_t row_bytes = line_bytes(picture.width, bits);
    HeapBlock image(sizeof(imageHdr) + row_bytes * size_t(planes));
    if (!image.get()) return false;
    *image_header(image.get()) = {int16_t(picture.width), 1, 0, 0, int16_t(row_bytes), uint8_t(bits), uint8_t(planes)};
    const size_t width = size_t(picture.width);
    // Rows below the bottom of the port's bitmap are not drawn.
    for (int y = 0; y < picture.height && y < bitmap->pixHeight; ++y) {
        indices_to_image_lines(picture.indices.data() + width * size_t(y), picture.width, bits, planes, row_bytes,
                               image_data(image.get()));
        // The last column is inclusive: a picture 320 wide spans 0 to 319.
        const _rect row = {0, int16_t(y), int16_t(picture.width - 1), int16_t(y)};
        WriteImage(&row, image.get());
    }
    return true;
}

// Each 8-bit level moves to the high byte of a 16-bit one, so 255 becomes 65280.
void put_picture_palette(const IndexedPicture& picture, _palData* palette) {
    for (const ReducedColor& c : picture.palette)
        *palette++ = {uint16_t(c.r << 8), uint16_t(c.g << 8), uint16_t(c.b << 8)};
}
