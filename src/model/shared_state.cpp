/*
 * Defines the static data the program works on and ties it together: the window table points each
 * image window at its palette and its Dimensions. The Usage, Output and source windows share
 * output_palette, so changing an entry concerns all three. picture_bitmap leads from a window
 * index to the bitmap behind it.
 */
#include "model/shared_state.h"

#include "toolkit/metastuf.h"

Dimensions import;
Dimensions reduced;
Dimensions output;

_palData output_palette[kOutputPaletteSize];
_palData load_palette[kLoadPaletteSize];
_palData utility_palette[kUtilityPaletteSize];
_palData preview_palette[kPreviewPaletteSize];

namespace {
constexpr Window app_window(const char* title, int16_t left, int16_t top,
                            uint32_t flags, _palData* palette, Dimensions* dims) {
    Window w{};
    w.title = title;
    w.left = left;
    w.top = top;
    w.flags = flags;
    w.palette = palette;
    w.dims = dims;
    return w;
}

constexpr uint32_t kImageWindowFlags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;

// Keep the six most frequent colours; the next ten ranks map onto them in turn.
constexpr ColorMap initial_colormap() {
    ColorMap c{};
    c.count = 6;
    for (int rank = 0; rank < 6; ++rank) c.keep[rank] = 1;
    // Rank 6 wraps round to kept index 0 and rank 15 to 3; ranks from 16 on keep the 0 of the
    // initialiser.
    for (int rank = 0; rank < 16; ++rank) c.map[rank] = static_cast<int16_t>(rank % 6);
    return c;
}
}  // namespace

// The order must match the window constants, such as kSourceWindow = 3, that index this table.
Window windowarray[kWindowCount] = {
    app_window("Import", 0, 12, kImageWindowFlags, load_palette, &import),
    app_window("Usage", 180, 12, WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_SAVE_UNDER,
               output_palette, nullptr),
    app_window("Output", 160, 12, kImageWindowFlags, output_palette, &output),
    app_window("", 20, 12, kImageWindowFlags, output_palette, &reduced),
    app_window("Magnify", 180, 40, WIN_SAVE_UNDER, nullptr, nullptr),
};

ColorMap colormap = initial_colormap();

int16_t menunum;
_rect lasso_box;
char load_name[kFileNameSize];
char save_name[kFileNameSize];

_bitmap* picture_bitmap(int window) {
    if (window < 0 || window >= kWindowCount) return nullptr;
    const Window& w = windowarray[window];
    // The tests run left to right, so the port is followed only once it is known not to be null.
    if (!(w.flags & WIN_OPEN) || !w.port || !w.port->portBMap || w.port->portBMap == thebitmap) return nullptr;
    return w.port->portBMap;
}
