#include "printing/pattern_printing.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart_pattern.h"
#include "gridding/gauge_dialog.h"
#include "gridding/thread_colors.h"
#include "model/shared_state.h"
#include "platform/dos/paths.h"
#include "platform/printer/printer_kit.h"
#include "printing/chart_printing.h"
#include "printing/printer_choice.h"
#include "toolkit/message.h"

namespace {

// A file of our own in the temporary directory, removed when done with.
class ScratchFile {
public:
    ScratchFile() {
        // A TMPDIR that is no directory is no room, not an exception.
        std::error_code error;
        const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
        if (error) return;
        path_ = (directory / "tessivar-pattern-XXXXXX").string();
        const int fd = mkstemp(path_.data());
        if (fd < 0) path_.clear();
        else close(fd);
    }
    ~ScratchFile() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The pattern in the printer's language, written to pages; false, shown,
// when it is refused (too many pages, no room).
bool write_pattern(const ScratchFile& pages, const std::vector<Thread>& threads) {
    if (pages.path().empty()) {
        show_err("No room for the pattern's pages in the temporary directory");
        return false;
    }
    const PatternFormat format = std::strcmp(pqry_language(), "ps") == 0 ? PatternFormat::postscript : PatternFormat::pdf;
    PatternLayout layout;
    if (editor_gauge) shape_pattern_cells(layout, *editor_gauge);
    return save_pdf_pattern(pages.path().c_str(), load_name, layout, threads, format, editor_pattern_stitches()) == 0;
}

// The pattern handed to the current printer; true when the print was closed
// and so handed on. The pattern is made once the printer is chosen and
// before it is opened, so that a refused one leaves no print open (nor its
// file beside a file target) and asks no question about the connection.
bool print_pattern_pages(const std::vector<Thread>& threads, const std::string& title) {
    if (choose_current_printer() != 0 || perr_query() != 0) return false;
    ScratchFile pages;
    if (!write_pattern(pages, threads)) return false;
    return open_printer() == 0 && prt_doc(pages.path().c_str(), title.c_str()) == 0 && pr_close() == 0;
}

}  // namespace

void print_pattern() {
    if (!(windowarray[kSourceWindow].flags & WIN_OPEN)) {
        show_err("There is no Gridded (Source) Brush to print");
        return;
    }
    std::vector<Thread> threads;
    if (!read_maker_threads(threads)) return;
    const std::string title = dos::SplitPath(load_name).name + " pattern";
    const bool printed = print_pattern_pages(threads, title);
    AHprint_error();
    if (printed) tell_where_printed();
}
