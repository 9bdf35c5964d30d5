#include "core/picture_commands.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "chart/oxs_export.h"
#include "chart/oxs_import.h"
#include "core/remembered_settings.h"
#include "chart/stitch_png.h"
#include "gridding/color_analysis.h"
#include "gridding/color_reduction_dialog.h"
#include "gridding/gridded_source.h"
#include "gridding/gridding_dialog.h"
#include "gridding/import_best_colors.h"
#include "gridding/import_processing.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/image_saving.h"
#include "model/back_stitches.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

// Saved files carry blue as colour 1 while the screen shows it light grey.
class BlueColorOne {
public:
    BlueColorOne() { output_palette[1] = default_palette[1]; }
    // Writes default_palette[7] whatever entry 1 held before the object was made.
    ~BlueColorOne() { output_palette[1] = default_palette[7]; }
    // A copy's destructor would put the grey back while the file is still being written.
    BlueColorOne(const BlueColorOne&) = delete;
    BlueColorOne& operator=(const BlueColorOne&) = delete;
};

// The threads of the maker chosen last; none when they cannot be read.
std::vector<Thread> maker_threads() { return load_threads(thread_maker, nullptr); }

void remember_loaded_name() { std::memcpy(save_name, load_name, sizeof save_name); }

void process_with_grid_remembered() {
    remember_import_grid(import);
    // Best colours chosen before the grid was set follow it.
    follow_grid_with_best_colors(maker_threads());
    do_import();
}

// Colour reduction, then gridding, until the Gridding dialog says OK;
// cancelling the colour reduction ends it.
void reduce_grid_and_process(bool best_colors_first = false) {
    do {
        if (set_impconfig(std::exchange(best_colors_first, false)) != 0) return;
        result = set_stitch_size(&import);
        if (result == 0) process_with_grid_remembered();
    } while (result != 0);
}

// What follows a loaded gridded source picture: its grid (the one its file
// carries, or deduced) shown.
void source_loaded() {
    if (take_loaded_source(load_name) != 0) return;
    remember_loaded_name();
    set_stitch_size(&reduced);
    // The grid belongs to the load: the file's, as read or as corrected.
    note_saved(kSourceWindow, load_name);
}

// What follows a loaded import: its colours, grid and processing.
void import_loaded() {
    remember_loaded_name();
    guess_impconfig();
    propose_import_grid(import);
    reduce_grid_and_process(best_colors_by_default());
}

// load_name as the gridded source: an OXS file or a picture.
void load_source_named(PictureFormat format) {
    if (is_oxs_path(load_name)) {
        if (load_oxs_source(load_name) == 0) {
            remember_loaded_name();
            note_saved(kSourceWindow, load_name);
            note_back_stitches_saved();
        }
        return;
    }
    if (load_picture(&windowarray[kSourceWindow], load_name, format, output_palette) == 0) source_loaded();
}

}  // namespace

// An OXS file carries its grid; a picture's is deduced and shown for correcting.
void load_gridded_source_command() {
    // A load closes every window.
    if (!may_discard_all()) return;
    filereq_filter = gridded_source_file_filter;
    Window* source = &windowarray[kSourceWindow];
    source->title = "Source";
    if (!choose_load_name(source, load_name)) return;
    load_source_named(picture_format(filereq_ext));
}

void load_ungridded_import_command() {
    if (!may_discard_all()) return;
    filereq_filter = graphics_file_filter;
    windowarray[kSourceWindow].title = "Reduced";
    if (load_image(&windowarray[kImportWindow], load_name, load_palette) != 0) return;
    import_loaded();
}

void load_dropped_picture(const char* path, bool as_source) {
    if (!may_discard_all()) return;
    if (std::strlen(path) >= sizeof load_name) {
        std::snprintf(msg, kMsgSize, "File name too long: %.60s...", path);
        show_err(msg);
        return;
    }
    std::strcpy(load_name, path);
    const PictureFormat format = picture_format_of_path(load_name);
    // An OXS file is a pattern: it can only be a gridded source.
    if (as_source || is_oxs_path(load_name)) {
        windowarray[kSourceWindow].title = "Source";
        load_source_named(format);
        return;
    }
    windowarray[kSourceWindow].title = "Reduced";
    if (load_picture(&windowarray[kImportWindow], load_name, format, load_palette) == 0) import_loaded();
}

// A new gridded source closes the chart; what was touched up by hand is
// not lost without asking.
void process_import_command() {
    if (!may_discard(kSourceWindow, Unsaved::kEdited) || !may_discard(kOutputWindow, Unsaved::kEdited)) return;
    if (set_impconfig() != 0) return;
    if (set_stitch_size(&import) != 0) return;
    process_with_grid_remembered();
}

// The grid is saved with the gridded source: a new one is unsaved work.
void source_grid_size_command() {
    const Dimensions before = reduced;
    if (set_stitch_size(&reduced) == 0 && std::memcmp(&before, &reduced, sizeof before) != 0)
        note_edited(kSourceWindow);
}

// A name ending in .oxs saves the chart for other pattern programs instead
// of its picture.
void save_output_command() {
    Window* chart = &windowarray[kOutputWindow];
    if (!choose_save_name(chart, save_name)) return;
    if (is_oxs_path(save_name)) {
        save_oxs(save_name, load_name, PieceStitches::kOutputChart);
        return;
    }
    BlueColorOne blue;
    save_picture(chart, output_palette, save_name, picture_format(filereq_ext));
}

// A name ending in .stitches.png saves one pixel per stitch instead of the picture.
void save_source_command() {
    Window* source = &windowarray[kSourceWindow];
    if (!choose_save_name(source, save_name)) return;
    if (is_stitch_png_path(save_name)) {
        save_stitch_png(save_name);
    } else {
        BlueColorOne blue;
        save_picture(source, output_palette, save_name, picture_format(filereq_ext));
    }
    tell_back_stitches_need_pattern_file();
}

void tell_back_stitches_need_pattern_file() {
    static bool told = false;
    if (told || back_stitches.empty()) return;
    told = true;
    show_err("A picture keeps the stitches but not the back stitches: save the Output Brush as .oxs to keep them");
}

uint8_t save_chart_window(Window* w, const char* path, PictureFormat format) {
    BlueColorOne blue;
    // The status is computed before blue is destroyed, so the write sees blue and the caller gets
    // the grey back.
    return save_picture(w, output_palette, path, format);
}
