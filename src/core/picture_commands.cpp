#include "core/picture_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "chart/oxs_export.h"
#include "gridding/color_analysis.h"
#include "gridding/color_reduction_dialog.h"
#include "gridding/gridded_source.h"
#include "gridding/gridding_dialog.h"
#include "gridding/import_processing.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/image_saving.h"
#include "model/shared_state.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"

namespace {

// Saved files carry blue as colour 1 while the screen shows it light grey.
class BlueColorOne {
public:
    BlueColorOne() { output_palette[1] = default_palette[1]; }
    ~BlueColorOne() { output_palette[1] = default_palette[7]; }
    BlueColorOne(const BlueColorOne&) = delete;
    BlueColorOne& operator=(const BlueColorOne&) = delete;
};

void remember_loaded_name() { std::memcpy(save_name, load_name, sizeof save_name); }

// Colour reduction, then gridding, until the Gridding dialog says OK;
// cancelling the colour reduction ends it.
void reduce_grid_and_process() {
    do {
        if (set_impconfig() != 0) return;
        result = set_stitch_size(&import);
        if (result == 0) do_import();
    } while (result != 0);
}

// What follows a loaded gridded source: its grid deduced and shown.
void source_loaded() {
    remember_loaded_name();
    guess_inconfig();
    set_stitch_size(&reduced);
}

// What follows a loaded import: its colours, grid and processing.
void import_loaded() {
    remember_loaded_name();
    guess_impconfig();
    reduce_grid_and_process();
}

}  // namespace

void load_gridded_source_command() {
    filereq_filter = graphics_file_filter;
    windowarray[kSourceWindow].title = "Source";
    if (load_image(&windowarray[kSourceWindow], load_name, output_palette) != 0) return;
    source_loaded();
}

void load_ungridded_import_command() {
    filereq_filter = graphics_file_filter;
    windowarray[kSourceWindow].title = "Reduced";
    if (load_image(&windowarray[kImportWindow], load_name, load_palette) != 0) return;
    import_loaded();
}

void load_dropped_picture(const char* path, bool as_source) {
    if (std::strlen(path) >= sizeof load_name) {
        std::snprintf(msg, kMsgSize, "File name too long: %.60s...", path);
        show_err(msg);
        return;
    }
    std::strcpy(load_name, path);
    const PictureFormat format = picture_format(std::filesystem::path(path).extension().string().c_str());
    windowarray[kSourceWindow].title = as_source ? "Source" : "Reduced";
    if (as_source) {
        if (load_picture(&windowarray[kSourceWindow], load_name, format, output_palette) == 0) source_loaded();
    } else if (load_picture(&windowarray[kImportWindow], load_name, format, load_palette) == 0) {
        import_loaded();
    }
}

void process_import_command() {
    if (set_impconfig() != 0) return;
    if (set_stitch_size(&import) != 0) return;
    do_import();
}

void source_grid_size_command() { set_stitch_size(&reduced); }

// A name ending in .oxs saves the chart for other pattern programs instead
// of its picture.
void save_output_command() {
    Window* chart = &windowarray[kOutputWindow];
    if (!choose_save_name(chart, save_name)) return;
    if (is_oxs_path(save_name)) {
        save_oxs(save_name, load_name);
        return;
    }
    BlueColorOne blue;
    save_picture(chart, output_palette, save_name, picture_format(filereq_ext));
}

void save_source_command() {
    BlueColorOne blue;
    file_image(&windowarray[kSourceWindow], output_palette, save_name);
}

uint8_t save_chart_window(Window* w, const char* path, PictureFormat format) {
    BlueColorOne blue;
    return save_picture(w, output_palette, path, format);
}
