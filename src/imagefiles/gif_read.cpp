// GIF pictures through giflib: the first image of the file, its indices and
// its colour map (its own, else the file's), the transparent entry of its
// graphic control block made transparent. Read record by record rather than
// slurped, so that the image's size is checked before its pixels are
// allocated.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "imagefiles/decoded_picture.h"
#include "imagefiles/picture_damage.h"

namespace {

struct ByteReader {
    std::span<const uint8_t> file;
    size_t at = 0;
    bool ran_out = false;  // giflib asked for more than the file holds
};

int read_bytes(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* reader = static_cast<ByteReader*>(gif->UserData);
    const size_t want = size_t(std::max(wanted, 0));
    const size_t n = std::min(want, reader->file.size() - reader->at);
    reader->ran_out = reader->ran_out || n < want;
    std::memcpy(buffer, reader->file.data() + reader->at, n);
    reader->at += n;
    return int(n);
}

struct CloseGif {
    void operator()(GifFileType* gif) const {
        int error;
        DGifCloseFile(gif, &error);
    }
};

// Passes over one extension, taking the transparent colour index from a
// graphic control block; false when the file is damaged.
bool read_extension(GifFileType* gif, int& transparent) {
    int code;
    GifByteType* block;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
    }
    while (block)
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    return true;
}

DecodeStatus read_image(GifFileType* gif, int transparent, uint64_t max_pixels, DecodedPicture& out) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) return DecodeStatus::Damaged;
    const GifImageDesc& desc = gif->Image;
    out.width = desc.Width;
    out.height = desc.Height;
    if (desc.Width <= 0 || desc.Height <= 0) return DecodeStatus::Damaged;
    if (!picture_fits(uint64_t(desc.Width), uint64_t(desc.Height), max_pixels)) return DecodeStatus::TooLarge;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    if (!map) return DecodeStatus::Damaged;
    const size_t width = size_t(desc.Width);
    out.indices.resize(width * size_t(desc.Height));
    // Interlaced rows come in four passes: every 8th from 0, every 8th from
    // 4, every 4th from 2, every 2nd from 1.
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    const int passes = desc.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += step)
            if (DGifGetLine(gif, out.indices.data() + width * size_t(y), desc.Width) == GIF_ERROR)
                return DecodeStatus::Damaged;
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        const GifColorType& c = map->Colors[i];
        out.palette.push_back({c.Red, c.Green, c.Blue, uint8_t(i == transparent ? 0 : 255)});
    }
    return DecodeStatus::Done;
}

DecodeStatus read_gif(ByteReader& reader, uint64_t max_pixels, DecodedPicture& out) {
    int error;
    const std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&reader, read_bytes, &error));
    if (!gif) return DecodeStatus::Damaged;
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) return DecodeStatus::Damaged;
        switch (type) {
        case EXTENSION_RECORD_TYPE:
            if (!read_extension(gif.get(), transparent)) return DecodeStatus::Damaged;
            break;
        case IMAGE_DESC_RECORD_TYPE:
            return read_image(gif.get(), transparent, max_pixels, out);
        default:  // the end, or a record of no known type, before any image
            return DecodeStatus::Damaged;
        }
    }
}

}  // namespace

DecodeStatus decode_gif(std::span<const uint8_t> file, uint64_t max_pixels, DecodedPicture& out) {
    if (file.size() < 6 || (std::memcmp(file.data(), "GIF87a", 6) != 0 && std::memcmp(file.data(), "GIF89a", 6) != 0))
        return DecodeStatus::NotThisFormat;
    ByteReader reader{file};
    const DecodeStatus status = read_gif(reader, max_pixels, out);
    if (status == DecodeStatus::Damaged && reader.ran_out) out.damage = kDataEndsEarly;
    return status;
}
