/*
 * Brings the program up in a fixed order and takes it down again. Start-up reads the settings file
 * before the graphics start and applies it last, over the defaults; quitting saves the settings
 * before it dismantles menus, fonts, windows and graphics. A close request from the desktop only
 * sets a flag, which the main loop collects when it is ready to ask its question.
 */
#include "core/startup.h"
#include <cstdio>
#include <cstdlib>
#include <utility>
#include "chart/vekfont.h"
#include "core/commands.h"
#include "core/remembered_settings.h"
#include "core/window_operations.h"
#include "imagefiles/iff.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "platform/graphics/kit.h"
#include "startup/metainit.h"
#include "toolkit/local_bits.h"
#include "toolkit/menu.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/window.h"

namespace {

constexpr const char* kTitlePicture = "title.bbm";
constexpr uint32_t kTitleMillis = 3000;

// Lines of at most 38 characters: the panel on a 320 x 200 screen takes them
// whole instead of breaking them again.
constexpr const char* kAboutText =
    "Tessivar Stitch Editor\n"
    "version 1.0\n"
    "\n"
    "Turns a picture into a stitch chart\n"
    "for knitted and stitched work.\n"
    "Load a photo or picture (PNG, JPEG,\n"
    "GIF, WebP, BMP, PCX or IFF), lay a\n"
    "grid over it, reduce it to at most 20\n"
    "colours matched to DMC, Anchor or\n"
    "Madeira threads, touch up stitches and\n"
    "choose a symbol for each colour; then\n"
    "print the chart, export a PDF pattern\n"
    "or OXS file, or save it as a PNG, IFF,\n"
    "PCX or CUT picture.";

// An unreadable picture is skipped without the delay. The cursor stays hidden until start_up shows
// it again.
void show_title_picture() {
    HideCursor();
    if (iff_read(kTitlePicture, 0, utility_palette) == 0) {
        write_palette(utility_palette, 0, 15);
        KitDelay(kTitleMillis);
    }
}

// Several requests before the next take_quit_request count as one.
bool quit_requested = false;
void request_quit() { quit_requested = true; }

}  // namespace

void start_up(int argc, char** argv) {
    read_remembered_settings();
    const uint8_t status = meta_init(argc, argv);
    if (status != 0) {
        result = meta_stop();
        std::exit(status);
    }
    SetCloseRequestHandler(request_quit);
    bind_window_operations();
    show_title_picture();
    graphics_defaults(nullptr);
    EraseRect(&screenR);
    ShowCursor();

    // A failed build has already freed its bitmaps and no menus exist yet, so only the graphics
    // need stopping.
    if (build_glyph_fonts() != 0) {
        meta_stop();
        std::exit(2);
    }
    result = init_menus(program_menus);
    // Must precede apply_remembered_settings, or the 8 x 8 squares and grid lines set here would
    // overwrite the remembered ones.
    set_output_defaults();
    apply_remembered_settings();
}

// Also runs after a build that stopped halfway, when a bitmap may not have been made.
void free_glyph_fonts() {
    free_localbits(&symbols_font.bitmap);
    free_localbits(&numbers_font.bitmap);
}

uint8_t build_glyph_fonts() {
    if (image_to_bitmap(&numbers_image, &numbers_font) == 0 && image_to_bitmap(&symbols_image, &symbols_font) == 0)
        return 0;
    free_glyph_fonts();
    return 1;
}

void set_output_defaults() {
    for (int i = 0; i < kOutputPaletteSize; ++i)
        output_palette[i] = i < 16 ? default_palette[i] : _palData{0, 0, 0};
    output.stitch_size_x = 8;
    output.stitch_size_y = 8;
    output.grid_lines = 1;
}

void show_about() { show_err(kAboutText); }

// Reading clears the request, so a user who declines to quit is not asked again until the next
// one.
bool take_quit_request() { return std::exchange(quit_requested, false); }

void quit_program() {
    if (!may_discard_all()) return;
    // Comes before the teardown because gathering still queries the printer kit and the shared
    // state.
    write_remembered_settings();
    menu_cleanup();
    free_glyph_fonts();
    close_all_windows();
    const uint8_t status = meta_stop();
    std::fputs("\nEnd of Tessivar Stitch Editor\n", stderr);
    std::exit(status);
}
