// PNG pictures through libpng's simplified reader: palette files keep their
// indices and palette, all others come as RGBA. A picture of true colours
// that may be smaller is read row by row through libpng's full reader and
// reduced as the rows arrive, so that it is never held whole.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <optional>
#include <vector>

#include "imagefiles/box_average.h"
#include "imagefiles/byte_order.h"
#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_damage.h"
#include "imagefiles/picture_orientation.h"

namespace {

// png_image_free may be called on an image already freed.
struct ImageGuard {
    png_image& image;
    ~ImageGuard() { png_image_free(&image); }
};

constexpr size_t kHeader = 8, kFraming = 12;  // a chunk's length and type; with its CRC

// Whether every chunk before IEND lies within the file. libpng allocates a
// chunk's declared length as soon as it has read the length and the type, so
// a damaged length would cost up to 2 GB for a file of a few bytes.
enum class Chunks { Whole, CutShort, Overrun };

Chunks walk_chunks(std::span<const uint8_t> file, size_t at) {
    while (at + kHeader <= file.size()) {
        const size_t length = get_be32(file.data() + at);
        if (file.size() - at < kFraming || length > file.size() - at - kFraming) return Chunks::Overrun;
        if (std::equal(file.begin() + at + 4, file.begin() + at + 8, "IEND")) return Chunks::Whole;
        at += kFraming + length;
    }
    return Chunks::CutShort;  // between chunks: libpng tells whether what is there is enough
}

// The data of the first chunk of type before IEND, empty when there is
// none; for a file whose chunks fit.
std::span<const uint8_t> find_chunk(std::span<const uint8_t> file, size_t at, const char* type) {
    while (at + kFraming <= file.size()) {
        const size_t length = get_be32(file.data() + at);
        if (length > file.size() - at - kFraming) break;
        const auto name = file.begin() + std::ptrdiff_t(at) + 4;
        if (std::equal(name, name + 4, type)) return file.subspan(at + kHeader, length);
        if (std::equal(name, name + 4, "IEND")) break;
        at += kFraming + length;
    }
    return {};
}

// The most a PNG picture is divided by: past it the stitches' blocks have
// more than enough pixels and the decode costs no less.
constexpr int kMostReduction = 16;

struct MemoryReader {
    std::span<const uint8_t> file;
    size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep data, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->file.size() - reader->at) png_error(png, "the file ends early");
    std::copy_n(reader->file.begin() + std::ptrdiff_t(reader->at), length, data);
    reader->at += length;
}

// libpng reports a fatal error by jumping back to the frame that set the
// jump, past any object made after it: what needs freeing is the caller's.
struct RowReading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> row;
    std::optional<BoxAverage> average;
    ~RowReading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// The picture reduced by factor into out.rgba, row by row; NotThisFormat for
// an interlaced file, whose rows come in passes and which is read whole.
DecodeStatus read_reduced(std::span<const uint8_t> file, int factor, RowReading& reading, std::vector<uint8_t>& rgba) {
    MemoryReader reader{file};
    reading.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!reading.png) return DecodeStatus::Damaged;
    reading.info = png_create_info_struct(reading.png);
    if (!reading.info) return DecodeStatus::Damaged;
    png_structp png = reading.png;
    png_infop info = reading.info;
    if (setjmp(png_jmpbuf(png))) return DecodeStatus::Damaged;
    png_set_read_fn(png, &reader, read_from_memory);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return DecodeStatus::NotThisFormat;
    // 8-bit RGBA in sRGB, as the simplified reader gives.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    reading.row.resize(size_t(width) * 4);
    reading.average.emplace(width, height, factor, rgba);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, reading.row.data(), nullptr);
        reading.average->add_row(reading.row.data());
    }
    return DecodeStatus::Done;
}

}  // namespace

namespace {

DecodeStatus decode_stored(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                           const PixelsNeeded& need) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const ImageGuard guard{image};
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return DecodeStatus::Damaged;
    out.width = int(image.width);
    out.height = int(image.height);
    const bool colormap = image.format & PNG_FORMAT_FLAG_COLORMAP;
    // Over the pixel limit, a picture of true colours that the grid lets be
    // reduced within it is read all the same, row by row.
    const int factor = colormap ? 1 : largest_reduction(need, out.width, out.height, kMostReduction);
    if (factor > 1 && picture_fits(uint64_t(reduced_side(out.width, factor)),
                                   uint64_t(reduced_side(out.height, factor)), max_pixels)) {
        DecodeStatus status;
        {
            RowReading reading;
            status = read_reduced(file, factor, reading, out.rgba);
        }
        if (status != DecodeStatus::NotThisFormat) {
            if (status != DecodeStatus::Done) return status;
            out.reduction = factor;
            out.width = reduced_side(out.width, factor);
            out.height = reduced_side(out.height, factor);
            return status;
        }
        out.rgba = {};
    }
    if (!picture_fits(image.width, image.height, max_pixels)) return DecodeStatus::TooLarge;
    if (colormap) {
        image.format = PNG_FORMAT_RGBA_COLORMAP;
        std::vector<uint8_t> colours(PNG_IMAGE_COLORMAP_SIZE(image));
        out.indices.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, out.indices.data(), 0, colours.data()))
            return DecodeStatus::Damaged;
        for (png_uint_32 i = 0; i < image.colormap_entries; ++i) {
            const uint8_t* c = &colours[i * 4];
            out.palette.push_back({c[0], c[1], c[2], c[3]});
        }
        return DecodeStatus::Done;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return DecodeStatus::Damaged;
    return DecodeStatus::Done;
}

}  // namespace

DecodeStatus decode_png(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out,
                        const PixelsNeeded& need) {
    constexpr size_t kSignature = 8;
    if (file.size() < kSignature || png_sig_cmp(file.data(), 0, kSignature) != 0)
        return DecodeStatus::NotThisFormat;
    const Chunks chunks = walk_chunks(file, kSignature);
    if (chunks == Chunks::Overrun) {
        out.damage = kDataEndsEarly;  // a chunk runs past the file's end
        return DecodeStatus::Damaged;
    }
    const int orientation = exif_orientation(find_chunk(file, kSignature, "eXIf"));
    const DecodeStatus status = decode_stored(file, max_pixels, out, stored_need(need, orientation));
    if (status == DecodeStatus::Done) orient_picture(out, orientation);
    if (status == DecodeStatus::TooLarge) orient_size(out, orientation);
    if (status == DecodeStatus::Damaged && chunks == Chunks::CutShort) out.damage = kDataEndsEarly;
    return status;
}
