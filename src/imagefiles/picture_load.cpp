#include "imagefiles/picture_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "imagefiles/iff.h"
#include "imagefiles/ilbm_rules.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_file.h"
#include "platform/graphics/kit.h"
#include "toolkit/message.h"

namespace {

constexpr _palData kBlack = {0, 0, 0};

int port_depth() {
    _metaPort* port;
    GetPort(&port);
    return port->portBMap->pixBits * port->portBMap->pixPlanes;
}

// A picture of the libraries' formats, or an ILBM or PCX picture too deep
// for the display, reduced to colors colours.
uint8_t load_reduced(const char* path, PictureFormat format, int colors, _palData* palette,
                     const NewPicturePort& new_port, FullColorPicture* full_colors, const PixelsNeeded& need = {},
                     int* reduction = nullptr) {
    IndexedPicture picture;
    if (!read_picture_file(path, format, colors, picture, kMaxPicturePixels, need)) return 1;
    if (reduction) *reduction = picture.reduction;
    msg[0] = '\0';
    if (!new_port(picture.width, picture.height)) return 1;
    if (!put_indexed_picture(picture)) {
        std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
        return 1;
    }
    std::fill(palette, palette + colors, kBlack);
    put_picture_palette(picture, palette);
    if (full_colors && !picture.full_colors.empty())
        *full_colors = {picture.width, picture.height, std::move(picture.full_colors)};
    return 0;
}

uint8_t load_ilbm(const char* path, int colors, _palData* palette, const NewPicturePort& new_port,
                  FullColorPicture* full_colors) {
    if (iff_read(path, 1, nullptr) != 0) return 1;
    if (IFF_info.bmhd.nPlanes > port_depth() || makes_own_colors(IFF_info.bmhd, IFF_info.camg))
        return load_reduced(path, PictureFormat::Ilbm, colors, palette, new_port, full_colors);
    msg[0] = '\0';
    if (!new_port(IFF_info.bmhd.w, IFF_info.bmhd.h)) return 1;
    if (iff_read(path, 0, palette) != 0) return 1;
    // The whole colour map, beyond the 16 the reader hands out.
    rgb_to_palette(IFF_info.colormap, kIffColorMapColors, palette);
    return 0;
}

uint8_t load_pcx(const char* path, int colors, _palData* palette, const NewPicturePort& new_port,
                 FullColorPicture* full_colors) {
    const uint16_t check = pcx_read(path, 1, nullptr);
    // A header that could not be read, or is not a PCX header, says nothing
    // of the depth. A picture deeper than the display, or of bits and planes
    // the port does not take (packed pixels on a display of planes, one bit
    // on one of 8), is decoded whole; reducing one of fewer colours than the
    // display keeps them all.
    const bool header_read = !(check & (kPcxCannotOpen | kPcxShortHeader | kPcxBadHeader));
    const bool other_layout = check & (kPcxBitsMismatch | kPcxPlanesMismatch);
    if (header_read && (other_layout || PCXInfo.bitsPerPixel * PCXInfo.planes > port_depth()))
        return load_reduced(path, PictureFormat::Pcx, colors, palette, new_port, full_colors);
    if (check != 0) return 1;
    msg[0] = '\0';
    if (!new_port(PCXInfo.xmax - PCXInfo.xmin + 1, PCXInfo.ymax - PCXInfo.ymin + 1)) return 1;
    PcxVgaColors vga;
    if (pcx_read(path, 0, palette, &vga) != 0) return 1;
    std::fill(palette + kPcxPaletteColors, palette + kPcxVgaColors, kBlack);
    if (vga.found) rgb_to_palette(vga.rgb, kPcxVgaColors, palette);
    return 0;
}

// A folder or an empty file, said as such rather than as a damaged picture
// of the format its name says.
bool no_picture_at(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return false;  // the reader says it cannot open it
    if (S_ISDIR(status.st_mode))
        std::snprintf(msg, kMsgSize, "%s is a folder, not a picture", path);
    else if (S_ISREG(status.st_mode) && status.st_size == 0)
        std::snprintf(msg, kMsgSize, "%s is empty", path);
    else
        return false;
    return true;
}

}  // namespace

PictureFormat picture_format_of_file(const char* path, PictureFormat named) {
    uint8_t start[kSignatureBytes];
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return named;
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    const PictureFormat found = picture_format_of_signature({start, got});
    return found == PictureFormat::Unknown ? named : found;
}

uint8_t load_picture_file(const char* path, PictureFormat format, int colors, _palData* palette,
                          const NewPicturePort& new_port, FullColorPicture* full_colors, const PixelsNeeded& need,
                          int* reduction) {
    if (reduction) *reduction = 1;
    if (no_picture_at(path)) return 1;
    format = picture_format_of_file(path, format);
    if (format == PictureFormat::Ilbm) return load_ilbm(path, colors, palette, new_port, full_colors);
    if (format == PictureFormat::Pcx) return load_pcx(path, colors, palette, new_port, full_colors);
    return load_reduced(path, format, colors, palette, new_port, full_colors, need, reduction);
}
