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

#include "imagefiles/image_saving.h"
#include "imagefiles/output_file.h"
#include "imagefiles/picture_file.h"
#include "imagefiles/picture_load.h"
#include "platform/files/replacing_file.h"
#include "platform/graphics/kit.h"
#include "startup/device_tables.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"

namespace {

constexpr int kReadFailed = 1;
constexpr int kOtherFailure = 2;

bool is_ppm_path(const char* path) {
    const char* dot = std::strrchr(path, '.');
    const char* slash = std::strrchr(path, '/');
    return dot && (!slash || dot > slash) && !strcasecmp(dot, ".ppm");
}

int fail(int status, const char* text) {
    std::fprintf(stderr, "tessivar-pic: %s\n", text);
    return status;
}

bool write_ppm(const char* name, int width, int height, const _palData* palette) {
    OutputFile file(name);
    if (!file) return false;
    // Large writes: a picture of millions of pixels takes few system calls.
    std::vector<char> buffer(size_t(1) << 20);
    std::setvbuf(file.get(), buffer.data(), _IOFBF, buffer.size());
    std::fprintf(file.get(), "P6\n%d %d\n255\n", width, height);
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
    for (int y = 0; y < height; ++y) {
        GetPixelRow(0, int16_t(y), int16_t(width), pixels.data());
        for (size_t x = 0; x < pixels.size(); ++x) std::memcpy(&row[x * 3], &rgb[pixels[x]], 4);
        if (std::fwrite(row.data(), 1, row_bytes, file.get()) != row_bytes) return false;
    }
    return file.commit();
}

bool write_picture(const char* name, _bitmap* bitmap, const _palData* palette) {
    if (is_ppm_path(name)) return write_ppm(name, bitmap->pixWidth, bitmap->pixHeight, palette);
    return write_picture_file(bitmap, palette, name, picture_format_of_path(name)) == 0;
}

// Reads in into a new port of its size and writes it to out; the exit
// status.
int convert(const char* in, const char* out) {
    _metaPort* port = nullptr;
    bool no_memory = false;
    const auto new_port = [&](int width, int height) {
        port = activate_new_port();
        no_memory = !port || init_port_bitmap(port, width, height) != 0;
        return no_memory ? nullptr : port;
    };
    _palData palette[256] = {};
    const bool read = load_picture_file(in, picture_format_of_path(in), QueryColors() + 1, palette, new_port) == 0;
    if (read) msg[0] = '\0';
    const bool written = read && write_picture(out, port->portBMap, palette);
    if (port) {
        free_localbits(&port->portBMap);
        free_port(port);
    }
    StopGrafix();
    if (no_memory) return fail(kOtherFailure, "no memory for the picture");
    if (!read) return fail(kReadFailed, msg);
    // The file's own reason when it gave one (a full disk, a missing folder).
    return written ? 0 : fail(kOtherFailure, msg[0] ? msg : "the picture could not be written");
}

}  // namespace

int main(int argc, char** argv) {
    ignore_file_size_signal();
    // Nobody is there to press a key: the writers' messages go to stderr.
    messages_on_stderr = true;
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
    if (!is_loadable(picture_format_of_path(in)))
        return fail(kOtherFailure, "IN must be .bbm, .lbm, .pcc, .pcx, .png, .jpg, .jpeg, .gif, .bmp or .webp");
    if (!is_ppm_path(out) && !is_savable(picture_format_of_path(out)))
        return fail(kOtherFailure, "OUT must be .lbm, .bbm, .pcx, .pcc, .cut, .png or .ppm");

    // A memory port needs the kit but no window.
    setenv("METADISPLAY", "headless", 1);
    if (InitGrafix(int16_t(-display)) != 0) return fail(kOtherFailure, GrafixOpenError());

    return convert(in, out);
}
