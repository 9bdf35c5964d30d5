#include "core/export_commands.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "chart/chart_pattern.h"
#include "chart/oxs_export.h"
#include "gridding/gauge_dialog.h"
#include "gridding/thread_colors.h"
#include "imagefiles/image_saving.h"
#include "model/shared_state.h"
#include "platform/dos/paths.h"
#include "platform/graphics/kit_types.h"
#include "toolkit/message.h"

std::string pattern_export_dir;
std::string oxs_export_dir;

namespace {

// Directories, and files whose name ends in extension in any case.
uint8_t lists_extension(const char* name, uint8_t attributes, const char* extension) {
    if (std::strcmp(name, ".") == 0) return 0;
    if (attributes & kAttrDirectory) return 1;
    const size_t n = std::strlen(name), e = std::strlen(extension);
    return n > e && strcasecmp(name + n - e, extension) == 0 ? 1 : 0;
}

uint8_t pdf_file_filter(const char* name, uint8_t attributes) { return lists_extension(name, attributes, ".pdf"); }
uint8_t oxs_file_filter(const char* name, uint8_t attributes) { return lists_extension(name, attributes, ".oxs"); }

// The picture's name with the export's extension, in the directory the
// export last wrote to (the picture's own the first time); empty when the
// proposal does not fit the file name buffer.
void propose_name(const std::string& directory, const char* extension, char (&path)[kFileNameSize]) {
    const dos::PathParts picture = dos::SplitPath(load_name);
    const std::string name = picture.name.empty() ? "pattern" : picture.name;
    const std::string proposal = dos::MergePath(directory.empty() ? picture.dir : directory, name, extension);
    path[0] = '\0';
    if (proposal.size() < sizeof path) std::strcpy(path, proposal.c_str());
}

// Asks for the file; true with its name in path when the export is to go on.
bool choose_export(const char* title, const char* what, FileFilter filter, const char* extension,
                   std::string& directory, char (&path)[kFileNameSize]) {
    if (!(windowarray[kSourceWindow].flags & WIN_OPEN)) {
        show_err("There is no Gridded (Source) Brush to export");
        return false;
    }
    propose_name(directory, extension, path);
    if (!choose_file_name(title, what, filter, path)) return false;
    directory = dos::SplitPath(path).dir;
    return true;
}

}  // namespace

void export_pdf_pattern_command() {
    char path[kFileNameSize];
    std::vector<Thread> threads;
    if (!choose_export("Export PDF Pattern", "PDF pattern", pdf_file_filter, "pdf", pattern_export_dir, path) ||
        !read_maker_threads(threads))
        return;
    PatternLayout layout;
    if (editor_gauge) shape_pattern_cells(layout, *editor_gauge);
    save_pdf_pattern(path, load_name, layout, threads, PatternFormat::pdf, editor_pattern_stitches());
}

void export_oxs_command() {
    char path[kFileNameSize];
    if (!choose_export("Export OXS", "OXS file", oxs_file_filter, "oxs", oxs_export_dir, path)) return;
    save_oxs(path, load_name);
}
