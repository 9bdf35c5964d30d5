/*
 * Tells picture formats apart, by a file name's extension or by the bytes a file starts with, and
 * says which of them can be loaded or saved. The two ways are independent and can disagree for a
 * misnamed file. Cut is recognised by extension alone, as no signature here yields it.
 */
#include "imagefiles/picture_format.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// The extension is given with its dot and compared without regard to case; null gives Unknown.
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
    // A dot before the last slash belongs to a directory: "/a.png/b" has no extension.
    if (!dot || (slash && dot < slash)) return PictureFormat::Unknown;
    return picture_format(dot);
}

PictureFormat picture_format_of_signature(std::span<const uint8_t> start) {
    const auto has = [start](size_t at, std::string_view bytes) {
        // The length is checked first, so a short or empty start simply fails to match.
        return start.size() >= at + bytes.size() &&
               std::equal(bytes.begin(), bytes.end(), start.begin() + std::ptrdiff_t(at),
                          [](char want, uint8_t got) { return uint8_t(want) == got; });
    };
    if (has(0, "\x89PNG\r\n\x1a\n")) return PictureFormat::Png;
    if (has(0, "\xff\xd8\xff")) return PictureFormat::Jpeg;
    if (has(0, "GIF87a") || has(0, "GIF89a")) return PictureFormat::Gif;
    // Bytes 4 to 7 hold the chunk's size, which varies, so they are skipped here and for FORM.
    if (has(0, "RIFF") && has(8, "WEBP")) return PictureFormat::Webp;
    if (has(0, "FORM") && (has(8, "ILBM") || has(8, "PBM "))) return PictureFormat::Ilbm;
    // Two letters alone are weak: the size of one of the known headers too.
    if (has(0, "BM") && start.size() >= 18) {
        // The info header's size, low byte first, just after the 14-byte file header: 40, 0, 0, 0
        // reads as 40. Its last byte is start[17], hence the 18 bytes asked for above.
        const uint32_t header = uint32_t(start[14]) | uint32_t(start[15]) << 8 | uint32_t(start[16]) << 16 |
                                uint32_t(start[17]) << 24;
        for (const uint32_t known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (header == known) return PictureFormat::Bmp;
    }
    // The manufacturer byte, a known version and run-length encoding.
    if (start.size() >= 3 && start[0] == 0x0A && (start[1] <= 5 && start[1] != 1) && start[2] == 1)
        return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

bool is_library_format(PictureFormat format) {
    return format == PictureFormat::Png || format == PictureFormat::Jpeg || format == PictureFormat::Gif ||
           format == PictureFormat::Bmp || format == PictureFormat::Webp;
}

// Cut is left out, though is_savable accepts it: such pictures can be written but not loaded.
bool is_loadable(PictureFormat format) {
    return format == PictureFormat::Ilbm || format == PictureFormat::Pcx || is_library_format(format);
}

bool is_savable(PictureFormat format) {
    return format == PictureFormat::Ilbm || format == PictureFormat::Pcx || format == PictureFormat::Cut ||
           format == PictureFormat::Png;
}
