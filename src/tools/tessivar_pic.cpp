// tessivar-pic: converts pictures through the program's own readers and
// writers, on a memory port of a chosen display mode.
//   tessivar-pic [-e:7|-e:8|...] [--dither] IN OUT
// IN is ILBM (.bbm, .lbm), PCX (.pcc, .pcx), PNG, JPEG (.jpg, .jpeg), GIF,
// BMP or WebP, the last five (and ILBM and PCX pictures deeper than the
// display) reduced to the display's colours (dithered with --dither); OUT is ILBM, PCX, CUT (.cut), indexed PNG (.png) or binary PPM
// (.ppm), the pixels' colours through the picture's palette.
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "imagefiles/cut.h"
#include "imagefiles/iff.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_load.h"
#include "imagefiles/png_write.h"
#include "platform/graphics/kit.h"
#include "startup/device_tables.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"

namespace {

// What OUT can be: a format a window is saved in, or PPM.
enum class Format { Unknown, Iff, Pcx, Cut, Png, Ppm };

constexpr int kReadFailed = 1;
constexpr int kOtherFailure = 2;

Format output_format(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    if (dot && (!slash || dot > slash) && !strcasecmp(dot, ".ppm")) return Format::Ppm;
    switch (picture_format_of_path(path)) {
    case PictureFormat::Ilbm: return Format::Iff;
    case PictureFormat::Pcx: return Format::Pcx;
    case PictureFormat::Cut: return Format::Cut;
    case PictureFormat::Png: return Format::Png;
    default: return Format::Unknown;
    }
}

int fail(int status, const char* text) {
    std::fprintf(stderr, "tessivar-pic: %s\n", text);
    return status;
}

bool write_ppm(const char* name, int width, int height, const _palData* palette) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file) return false;
    // Large writes: a picture of millions of pixels takes few system calls.
    std::vector<char> buffer(size_t(1) << 20);
    std::setvbuf(file, buffer.data(), _IOFBF, buffer.size());
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    // Each colour as four bytes, red first, so that a pixel is one store; the
    // fourth byte is overwritten by the next pixel or lies past the row.
    uint32_t rgb[256];
    for (int i = 0; i < 256; ++i) {
        const uint8_t bytes[4] = {uint8_t(palette[i].palRed >> 8), uint8_t(palette[i].palGreen >> 8),
                                  uint8_t(palette[i].palBlue >> 8), 0};
        std::memcpy(&rgb[i], bytes, 4);
    }
    const size_t row_bytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(width)), row(row_bytes + 1);
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        GetPixelRow(0, int16_t(y), int16_t(width), pixels.data());
        for (size_t x = 0; x < pixels.size(); ++x) std::memcpy(&row[x * 3], &rgb[pixels[x]], 4);
        ok = std::fwrite(row.data(), 1, row_bytes, file) == row_bytes;
    }
    return std::fclose(file) == 0 && ok;
}

bool write_picture(Format format, const char* name, _bitmap* bitmap, const _palData* palette) {
    const int16_t depth = int16_t(bitmap->pixBits * bitmap->pixPlanes);
    switch (format) {
    // A converter carries every colour the picture came with, beyond the 16
    // the save front end passes.
    case Format::Iff:
        palette_to_rgb(palette, kIffColorMapColors, IFF_info.colormap);
        return iff_write(name, 0, 0) == 0;
    case Format::Pcx:
        palette_to_PCX(palette, depth);
        return pcx_write(name) == 0;
    case Format::Cut: {
        std::FILE* file = std::fopen(name, "w+b");
        if (!file) return false;
        const bool ok = WriteBitmapToCUT(bitmap->pixWidth, bitmap->pixHeight, bitmap, file) == 0;
        return std::fclose(file) == 0 && ok;
    }
    case Format::Png:
        return png_write(name, palette, colors_for_depth(depth, 256)) == 0;
    case Format::Ppm:
        return write_ppm(name, bitmap->pixWidth, bitmap->pixHeight, palette);
    case Format::Unknown:
        break;
    }
    return false;
}

// Reads in into a new port of its size and writes it to out; the exit
// status.
int convert(const char* in, const char* out, Format out_format) {
    _metaPort* port = nullptr;
    bool no_memory = false;
    const auto new_port = [&](int width, int height) {
        port = activate_new_port();
        no_memory = !port || init_port_bitmap(port, width, height) != 0;
        return no_memory ? nullptr : port;
    };
    _palData palette[256] = {};
    const bool read = load_picture_file(in, picture_format_of_path(in), QueryColors() + 1, palette, new_port) == 0;
    const bool written = read && write_picture(out_format, out, port->portBMap, palette);
    if (port) {
        free_localbits(&port->portBMap);
        free_port(port);
    }
    StopGrafix();
    if (no_memory) return fail(kOtherFailure, "no memory for the picture");
    if (!read) return fail(kReadFailed, msg);
    return written ? 0 : fail(kOtherFailure, "the picture could not be written");
}

}  // namespace

int main(int argc, char** argv) {
    int16_t display = 0x232;
    const char* paths[2] = {};
    int path_count = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--dither") == 0) {
            dither_pictures = true;
        } else if (arg[0] == '-' && arg[1] != '\0' && path_count == 0) {
            std::string text(arg + 1);
            for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
            const DeviceRow* row = match_switch(display_table, text.c_str());
            if (!row) return fail(kOtherFailure, "unknown display switch");
            display = row->code;
        } else if (path_count < 2) {
            paths[path_count++] = arg;
        } else {
            path_count = 3;
        }
    }
    if (path_count != 2) return fail(kOtherFailure, "usage: tessivar-pic [-e:7|-e:8|...] [--dither] IN OUT");
    const char* in = paths[0];
    const char* out = paths[1];
    const Format out_format = output_format(out);
    if (!is_loadable(picture_format_of_path(in)))
        return fail(kOtherFailure, "IN must be .bbm, .lbm, .pcc, .pcx, .png, .jpg, .jpeg, .gif, .bmp or .webp");
    if (out_format == Format::Unknown)
        return fail(kOtherFailure, "OUT must be .lbm, .bbm, .pcx, .pcc, .cut, .png or .ppm");

    // A memory port needs the kit but no window.
    setenv("METADISPLAY", "headless", 1);
    if (InitGrafix(int16_t(-display)) != 0) return fail(kOtherFailure, GrafixOpenError());

    return convert(in, out, out_format);
}
