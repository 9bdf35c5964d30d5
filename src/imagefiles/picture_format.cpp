#include "imagefiles/picture_format.h"

#include <strings.h>

PictureFormat picture_format(const char* extension) {
    if (!extension) return PictureFormat::Unknown;
    const auto is = [extension](const char* known) { return strcasecmp(extension, known) == 0; };
    if (is(".bbm") || is(".lbm")) return PictureFormat::Ilbm;
    if (is(".pcc") || is(".pcx")) return PictureFormat::Pcx;
    if (is(".cut")) return PictureFormat::Cut;
    return PictureFormat::Unknown;
}
