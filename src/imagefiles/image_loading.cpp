#include "imagefiles/image_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imagefiles/file_choice.h"
#include "imagefiles/picture_load.h"
#include "model/chart_colors.h"
#include "model/full_colors.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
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
    // The bitmap goes first, as it is reached through the port; the null afterwards keeps the
    // window from pointing at a freed port.
    free_localbits(&w->port->portBMap);
    free_port(w->port);
    w->port = nullptr;
}

}  // namespace

uint8_t graphics_file_filter(const char* name, uint8_t attributes) {
    // Tested before the directory attribute, which would otherwise let this entry through.
    if (std::strcmp(name, ".") == 0) return 0;
    if (attributes & kAttrDirectory) return 1;
    const char* dot = std::strchr(name, '.');
    if (!dot) return 0;
    // Names in any case are ordinary here.
    return is_loadable(picture_format(dot)) ? 1 : 0;
}

uint8_t load_image(Window* w, char* path, _palData* palette) {
    if (!choose_load_name(w, path)) return 1;
    return load_picture(w, path, picture_format(filereq_ext), palette);
}

bool choose_load_name(Window* w, char* path) {
    filereq_split(path);
    if (!filereq_pattern[0]) std::strcpy(filereq_pattern, "*.*");
    std::snprintf(msg, kMsgSize, "Load %s", title_of(w));
    file_request(msg);
    if (filereq_flags == 0) {
        std::snprintf(msg, kMsgSize, "You did not select a file to load");
        close_window(w);
        show_err(msg);
        return false;
    }
    if (!take_selection(path, kFileNameSize)) {
        close_window(w);
        return false;
    }
    return true;
}

uint8_t load_picture(Window* w, const char* path, PictureFormat format, _palData* palette, const PixelsNeeded& need,
                     int* reduction) {
    close_all_windows();
    // A new import starts from its own colours, without another's full colours.
    const bool import_window = w == &windowarray[kImportWindow];
    if (import_window) {
        import_full_colors = {};
        import_best_colors = 0;
    }
    set_pointer(0);
    // Only a file whose bytes say nothing needs the question.
    format = picture_format_of_file(path, format);
    if (!is_loadable(format)) format = ask_picture_format("Which kind of graphics file is %s%s?", path);

    _metaPort* previous = CurrentPort();
    _metaPort* const port_before = w->port;
    // A gridded source has no more colours than the chart.
    const int room = palette == output_palette ? kChartColors : kLoadPaletteSize;
    const auto window_port = [w](int width, int height) {
        size_window(w, width, height);
        return common_window_load_stuff(w) == 0 ? w->port : nullptr;
    };
    // A gridded source has one colour a stitch: one that had to be reduced
    // to the display's colours is a photo, not a source.
    FullColorPicture source_colors;
    const bool source_window = w == &windowarray[kSourceWindow];
    uint8_t failed =
        load_picture_file(path, format, std::min(maxcolor + 1, room), palette, window_port,
                          import_window ? &import_full_colors : source_window ? &source_colors : nullptr, need,
                          reduction);
    SetPort(previous);
    if (!failed && !source_colors.empty()) {
        say_too_many_source_colors(path, 0);
        failed = 1;
    }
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
    if (!failed) {
        note_saved(window_number(w), path);
        return 0;
    }
    if (w->port && w->port != port_before) release_port(w);
    // An empty message: the reason has been shown already.
    if (msg[0]) show_err(msg);
    return 1;
}

void say_too_many_source_colors(const char* path, int found) {
    if (found > 0)
        std::snprintf(msg, kMsgSize, "%.50s has %d colours; a chart keeps %d: load it as an ungridded import", path,
                      found, max_kept_colors());
    else if (maxcolor + 1 < max_kept_colors() + 2)  // a display of fewer colours than a chart's
        std::snprintf(msg, kMsgSize, "%.50s has more colours than this display shows (%d): load it as an ungridded import",
                      path, maxcolor + 1);
    else
        std::snprintf(msg, kMsgSize, "%.50s has more colours than a chart keeps (%d): load it as an ungridded import",
                      path, max_kept_colors());
}

// On success the new port stays current for the reader, and load_picture switches back. If the
// bitmap can't be made, the port is undone here and w->port is null, which tells load_picture that
// there is nothing to release.
uint8_t common_window_load_stuff(Window* w) {
    _metaPort* previous = CurrentPort();
    w->port = activate_new_port();
    if (!w->port) return 1;
    if (init_port_bitmap(w->port, w->bitmap_width, w->bitmap_height) != 0) {
        std::snprintf(msg, kMsgSize, "Not enough memory to load the image");
        // Switched back before the free, so that the current port is never a freed one.
        SetPort(previous);
        free_port(w->port);
        w->port = nullptr;
        return 1;
    }
    w->flags |= WIN_OWN_BITMAP | WIN_OWN_PORT;
    return 0;
}
