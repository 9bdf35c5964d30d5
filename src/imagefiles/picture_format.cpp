#include "imagefiles/picture_format.h"

#include <strings.h>

#include <cstring>

PictureFormat picture_format(const char* extension) {
    if (!extension) return PictureFormat::Unknown;
    const auto is = [extension](const char* known) { return strcasecmp(extension, known) == 0; };
    if (is(".bbm") || is(".lbm")) return PictureFormat::Ilbm;
    if (is(".pcc") || is(".pcx")) return PictureFormat::Pcx;
    if (is(".cut")) return PictureFormat::Cut;
    if (is(".png")) return PictureFormat::Png;
    if (is(".jpg") || is(".jpeg")) return PictureFormat::Jpeg;
    if (is(".gif")) return PictureFormat::Gif;
    if (is(".bmp")) return PictureFormat::Bmp;
    if (is(".webp")) return PictureFormat::Webp;
    return PictureFormat::Unknown;
}

PictureFormat picture_format_of_path(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (!dot || (slash && dot < slash)) return PictureFormat::Unknown;
    return picture_format(dot);
}

bool is_library_format(PictureFormat format) {
    return format == PictureFormat::Png || format == PictureFormat::Jpeg || format == PictureFormat::Gif ||
           format == PictureFormat::Bmp || format == PictureFormat::Webp;
}

bool is_loadable(PictureFormat format) {
    return format == PictureFormat::Ilbm || format == PictureFormat::Pcx || is_library_format(format);
}

bool is_savable(PictureFormat format) {
    return format == PictureFormat::Ilbm || format == PictureFormat::Pcx || format == PictureFormat::Cut ||
           format == PictureFormat::Png;
}
