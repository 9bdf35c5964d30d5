/*
 * Saves a window's bitmap as a picture file in two halves, first the questions about name and
 * replacement, then the write. file_image runs both and takes the format from filereq_ext, read
 * only once the questions have succeeded. save_picture makes the window's port current around
 * write_picture_file, because the ILBM and PCX writers are given no bitmap and work on the current
 * port. A writer's reason for failing travels back in the shared msg, which save_picture puts
 * under its own error text.
 */
#include "imagefiles/image_saving.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "imagefiles/cut.h"
#include "imagefiles/file_choice.h"
#include "imagefiles/grid_record.h"
#include "imagefiles/iff.h"
#include "imagefiles/image_loading.h"
#include "imagefiles/output_file.h"
#include "imagefiles/palette_bytes.h"
#include "imagefiles/pcx.h"
#include "imagefiles/png_write.h"
#include "model/shared_state.h"
#include "model/unsaved_work.h"
#include "toolkit/file_requester.h"
#include "toolkit/message.h"
#include "toolkit/metastuf.h"
#include "toolkit/two_answer.h"
#include "toolkit/window.h"

namespace {

// A window may have no title; the empty string keeps a null out of the %s formats and std::string.
const char* title_of(const Window* w) { return w->title ? w->title : ""; }


}  // namespace

uint8_t write_picture_file(_bitmap* bitmap, const _palData* palette, const char* path, PictureFormat format,
                           const GridRecord* grid) {
    // Every bit of a pixel counts: an 8-bit pixel in one plane has 256 colours.
    const int16_t depth = int16_t(bitmap->pixBits * bitmap->pixPlanes);
    switch (format) {
    case PictureFormat::Ilbm:
        palette_to_IFF(palette, depth);
        return iff_write(path, 0, 0, grid) == 0 ? 0 : 1;
    case PictureFormat::Pcx:
        // The writer takes its colours from PCXInfo and PCXVgaPalette, so they are set first. Four
        // planes of 1 bit give depth 4 and 16 colours; 8 bits in one plane give depth 8 and fill
        // the 256 as well.
        palette_to_PCX(palette, depth);
        return pcx_write(path, grid) == 0 ? 0 : 1;
    case PictureFormat::Cut: {
        OutputFile file(path);
        if (!file) return 1;
        if (WriteBitmapToCUT(bitmap->pixWidth, bitmap->pixHeight, bitmap, file.get()) != 0) return 1;
        // The returns above leave without a commit, so a file already at path stays as it was.
        return file.commit() ? 0 : 1;
    }
    case PictureFormat::Png:
        return png_write(path, palette, colors_for_depth(depth, kOutputPaletteSize), grid) == 0 ? 0 : 1;
    default:
        break;
    }
    // Any other format writes nothing and leaves msg alone, so save_picture shows its failure
    // without a reason.
    return 1;
}

void file_image(Window* w, const _palData* palette, char* path) {
    if (choose_save_name(w, path)) save_picture(w, palette, path, picture_format(filereq_ext));
}

uint8_t choose_save_name(Window* w, char* path) {
    if (!(w->flags & WIN_OPEN)) {
        std::snprintf(msg, kMsgSize, "There is no %s to save", title_of(w));
        show_err(msg);
        return 0;
    }
    char title[kMsgSize];
    std::snprintf(title, sizeof title, "Save %s", title_of(w));
    const std::string what = std::string(title_of(w)) + " window contents";
    return choose_file_name(title, what.c_str(), graphics_file_filter, path);
}

uint8_t choose_file_name(const char* title, const char* what, FileFilter filter, char* path) {
    filereq_split(path);
    filereq_filter = filter;
    file_request(title);
    if (filereq_flags == 0) {
        show_err("No filename was chosen.  The save was not done");
        return 0;
    }
    if (!take_selection(path, kFileNameSize)) return 0;
    if (file_existence_check(path)) {
        // Built whole: a long path must not cut the question off.
        const std::string question =
            std::string(path) + " already exists.  Do you want to replace it with the " + what + "?";
        // Answer 0 is the first choice, keeping the file; it ends the save with no further
        // message.
        if (two_answer_query(question.c_str(), "No, don't replace", "Yes, replace it") == 0) return 0;
    }
    return 1;
}

uint8_t save_picture(Window* w, const _palData* palette, const char* path, PictureFormat format) {
    if (!is_savable(format))
        format = ask_picture_format("Which graphics format do you want to use to save %s%s?", path);
    uint8_t failed = 1;
    // Emptied so that text from an earlier message is not shown below as this writer's reason.
    msg[0] = '\0';
    if (w->port && w->port->portBMap) {
        _metaPort* previous;
        change_port(w->port, &previous);
        // A gridded source carries its grid, to come back as it was.
        const GridRecord grid = {reduced.stitches_x, reduced.stitches_y, reduced.stitch_size_x, reduced.stitch_size_y,
                                 reduced.grid_lines != 0};
        failed = write_picture_file(w->port->portBMap, palette, path, format,
                                    w == &windowarray[kSourceWindow] ? &grid : nullptr);
        SetPort(previous);
    }
    if (!failed) {
        note_saved(window_number(w), path);
    } else {
        // The writer's reason, when it left one, under the message.
        const std::string reason = msg[0] ? std::string("\n") + msg : "";
        show_err(("Error! " + std::string(title_of(w)) + " Save Failed" + reason).c_str());
    }
    return failed;
}

uint8_t file_existence_check(const char* path) {
    struct stat info;
    // stat follows symbolic links, so a link to a normal file counts as one; a stat that fails for
    // whatever cause gives 0.
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}
