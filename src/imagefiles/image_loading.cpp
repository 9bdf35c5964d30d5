#include "imagefiles/image_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imagefiles/file_choice.h"
#include "imagefiles/iff.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/picture_file.h"
#include "model/shared_state.h"
#include "toolkit/file_requester.h"
#include "toolkit/local_bits.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

const char* title_of(const Window* w) { return w->title ? w->title : ""; }

void size_window(Window* w, int width, int height) {
    w->width = w->bitmap_width = int16_t(width);
    w->height = w->bitmap_height = int16_t(height);
}

// The port and bitmap a failed load made for the window go again.
void release_port(Window* w) {
    free_localbits(&w->port->portBMap);
    free_port(w->port);
    w->port = nullptr;
}

}  // namespace

uint8_t graphics_file_filter(const char* name, uint8_t attributes) {
    if (std::strcmp(name, ".") == 0) return 0;
    if (attributes & kAttrDirectory) return 1;
    const char* dot = std::strchr(name, '.');
    if (!dot) return 0;
    // Names in any case are ordinary here.
    return is_loadable(picture_format(dot)) ? 1 : 0;
}

uint8_t load_image(Window* w, char* path, _palData* palette) {
    filereq_split(path);
    if (!filereq_pattern[0]) std::strcpy(filereq_pattern, "*.*");
    std::snprintf(msg, kMsgSize, "Load %s", title_of(w));
    file_request(msg);
    if (filereq_flags == 0) {
        std::snprintf(msg, kMsgSize, "You did not select a file to load");
        close_window(w);
        show_err(msg);
        return 1;
    }
    if (!take_selection(path, kFileNameSize)) {
        close_window(w);
        return 1;
    }
    return load_picture(w, path, picture_format(filereq_ext), palette);
}

uint8_t load_picture(Window* w, const char* path, PictureFormat format, _palData* palette) {
    close_all_windows();
    set_pointer(0);
    if (!is_loadable(format)) format = ask_picture_format("Which kind of graphics file is %s%s?", path);

    _metaPort* previous = CurrentPort();
    _metaPort* const port_before = w->port;
    uint8_t failed = format == PictureFormat::Ilbm ? load_iff_to_window(path, w, palette)
                     : format == PictureFormat::Pcx ? load_pcx_to_window(path, w, palette)
                                                    : load_library_picture_to_window(path, format, w, palette);
    SetPort(previous);
    if (!failed) {
        // Opened on the port that holds the picture; the bits come back so
        // that closing the window releases that port and its bitmap.
        const uint32_t own = WIN_OWN_PORT | WIN_OWN_BITMAP;
        w->flags &= ~own;
        msg[0] = '\0';  // what the reader left there is no reason for this
        failed = open_window(w);
        w->flags |= own;
        if (!failed) w->refresh(w);
    }
    if (!failed) return 0;
    if (w->port && w->port != port_before) release_port(w);
    // An empty message: the reason has been shown already.
    if (msg[0]) show_err(msg);
    return 1;
}

uint8_t load_iff_to_window(const char* path, Window* w, _palData* palette) {
    const uint8_t header = iff_read(path, 1, nullptr);
    if (header != 0) return header;
    if (deeper_than_port(PictureFormat::Ilbm)) return load_library_picture_to_window(path, PictureFormat::Ilbm, w, palette);
    msg[0] = '\0';
    size_window(w, IFF_info.bmhd.w, IFF_info.bmhd.h);
    if (common_window_load_stuff(w) != 0) return 1;
    if (iff_read(path, 0, palette) != 0) return 1;
    // The whole colour map, beyond the 16 the reader hands out.
    rgb_to_palette(IFF_info.colormap, kIffColorMapColors, palette);
    return 0;
}

uint8_t load_pcx_to_window(const char* path, Window* w, _palData* palette) {
    const uint16_t header = pcx_read(path, 1, nullptr);
    // A 16-colour picture of four 1-bit planes on a 256-colour display is
    // decoded whole too: the display's reader copies only its own layout.
    if (deeper_than_port(PictureFormat::Pcx, header) || (header & kPcxBitsMismatch))
        return load_library_picture_to_window(path, PictureFormat::Pcx, w, palette);
    if (header != 0) return uint8_t(header);
    msg[0] = '\0';
    size_window(w, PCXInfo.xmax - PCXInfo.xmin + 1, PCXInfo.ymax - PCXInfo.ymin + 1);
    if (common_window_load_stuff(w) != 0) return 1;
    const uint16_t read = pcx_read(path, 0, palette);
    if (read != 0) return uint8_t(read);
    // An 8-bit picture's 256 colours; the indices of a file without them
    // are black past the header's 16.
    const _palData black = {0, 0, 0};
    std::fill(palette + kPcxPaletteColors, palette + kPcxVgaColors, black);
    if (PCXVgaPaletteRead) rgb_to_palette(PCXVgaPalette, kPcxVgaColors, palette);
    return 0;
}

uint8_t load_library_picture_to_window(const char* path, PictureFormat format, Window* w, _palData* palette) {
    // A gridded source has no more colours than the chart.
    const int room = palette == output_palette ? kChartColors : kLoadPaletteSize;
    const int colors = std::min(maxcolor + 1, room);
    IndexedPicture picture;
    if (!read_picture_file(path, format, colors, picture)) return 1;
    msg[0] = '\0';
    size_window(w, picture.width, picture.height);
    if (common_window_load_stuff(w) != 0) return 1;
    if (!put_indexed_picture(picture)) {
        std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
        return 1;
    }
    const _palData black = {0, 0, 0};
    std::fill(palette, palette + colors, black);
    put_picture_palette(picture, palette);
    return 0;
}

uint8_t common_window_load_stuff(Window* w) {
    _metaPort* previous = CurrentPort();
    w->port = activate_new_port();
    if (!w->port) return 1;
    if (init_port_bitmap(w->port, w->bitmap_width, w->bitmap_height) != 0) {
        std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
        SetPort(previous);
        free_port(w->port);
        w->port = nullptr;
        return 1;
    }
    w->flags |= WIN_OWN_BITMAP | WIN_OWN_PORT;
    return 0;
}
