/*
 * Defines the globals through which the commands, the main loop and the editing tools pass images,
 * palettes, choices and file names. The window table ties each image window to its palette and
 * dimensions by pointer, so changing those objects changes what the window uses. Constexpr helpers
 * build the table's entries and the first colour map.
 */
#include "core/shared_state.h"
#include "editing/magnifier.h"
#include "editing/touchup.h"

char msg[kMsgSize];

Dimensions import;
Dimensions reduced;
Dimensions output;

// Shared by the usage, output and source windows: loading a gridded source replaces the colours of
// all three.
_palData output_palette[kOutputPaletteSize];
_palData load_palette[kLoadPaletteSize];
_palData utility_palette[kUtilityPaletteSize];
_palData preview_palette[kPreviewPaletteSize];

namespace {
constexpr Window app_window(const char* title, int16_t left, int16_t top,
                            uint32_t flags, _palData* palette, Dimensions* dims) {
    // Fields not set here keep the values Window{} gives them.
    Window w{};
    w.title = title;
    w.left = left;
    w.top = top;
    w.flags = flags;
    w.palette = palette;
    w.dims = dims;
    return w;
}

constexpr Window with_square_redraw(Window w, SquareRedraw redraw) {
    w.touchup_redraw = redraw;
    return w;
}

constexpr Window with_refresh(Window w, WindowCallback refresh) {
    w.refresh = refresh;
    return w;
}

constexpr uint32_t kImageWindowFlags = WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_OWN_BITMAP;

// Keep the six most frequent colours; the next ten ranks map onto them in turn.
constexpr ColorMap initial_colormap() {
    ColorMap c{};
    c.count = 6;
    for (int rank = 0; rank < 6; ++rank) c.keep[rank] = 1;
    // Ranks 0 to 5 map to themselves, rank 6 to 0 and rank 15 to 3.
    for (int rank = 0; rank < 16; ++rank) c.map[rank] = static_cast<int16_t>(rank % 6);
    return c;
}
}  // namespace

// The order must match the window constants used as indices. The fourth title is empty because the
// load commands set it.
Window windowarray[kWindowCount] = {
    app_window("Import", 0, 12, kImageWindowFlags, load_palette, &import),
    app_window("Usage", 180, 12, WIN_ACTIVATABLE | WIN_OWN_PORT | WIN_SAVE_UNDER,
               output_palette, nullptr),
    // A touched chart square gets its symbol back.
    with_square_redraw(app_window("Output", 160, 12, kImageWindowFlags, output_palette, &output),
                       output_touchup_redraw),
    app_window("", 20, 12, kImageWindowFlags, output_palette, &reduced),
    with_refresh(app_window("Magnify", 180, 40, WIN_SAVE_UNDER, nullptr, nullptr), refresh_magnify),
};

ColorMap colormap = initial_colormap();

uint8_t restore_screen;
int16_t menunum;
int16_t result;
// In screen coordinates: box_it places it, the magnifier zooms it and presses in the magnifier are
// mapped back through it.
_rect lasso_box;
char load_name[kFileNameSize];
char save_name[kFileNameSize];
