/*
 * Builds one print, either from image windows and text lines or from a ready document copied
 * whole, and delivers it. Open picks the target: a replacing file, or a spool file that Close
 * passes to a device or lp. The document and its pages are started by the first call that needs
 * them. Windows and lines share cursor_, the distance in points from the top of the printable area
 * to where the next item goes. Close ends the job and gives up file_, so nothing may be printed
 * after it.
 */
#include "platform/printer/print_job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/printer/kit_errors.h"
#include "platform/printer/printer_files.h"

namespace printer {
namespace {

constexpr int kBandRows = 64;                       // dot rows of a band at most
constexpr size_t kBandBytes = 1 << 20;              // and bytes
constexpr std::chrono::seconds kLpDeadline{60};
constexpr double kTextAscent = 9;                   // baseline below a line's top, points

// For each dot of pixels image pixels at percent: the pixel it shows. Pixel
// i covers dots floor(i x percent / 100) up to floor((i + 1) x percent / 100).
std::vector<int> PixelOfDot(int pixels, int percent) {
    // The ends are rounded down per pixel, so the dots add up exactly. Three pixels at 150 percent
    // end at dots 1, 3 and 4, giving 0, 1, 1, 2; at 50 percent only pixel 1 gets a dot.
    std::vector<int> pixel_of_dot;
    pixel_of_dot.reserve(static_cast<size_t>(int64_t{pixels} * percent / 100));
    for (int i = 0; i < pixels; ++i) {
        const int64_t end = (int64_t{i} + 1) * percent / 100;
        while (static_cast<int64_t>(pixel_of_dot.size()) < end) pixel_of_dot.push_back(i);
    }
    return pixel_of_dot;
}

// Whole dots covering the first points of a page at dpi.
int DotsOf(double points, double dpi) { return static_cast<int>(std::ceil(points * dpi / 72 - 1e-6)); }

// A file in the temporary directory only this process uses.
std::FILE* CreateSpool(std::string& spool) {
    // A TMPDIR that is no directory fails the spool, not the program.
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error) return spool.clear(), nullptr;
    spool = (directory / ".tessivar-print.XXXXXX").string();
    // mkstemp replaces the Xs inside spool itself, so spool holds the real file name afterwards.
    const int fd = mkstemp(spool.data());
    if (fd < 0) return spool.clear(), nullptr;
    // The mask can only be read by setting it, hence the second call. mkstemp creates the file for
    // its owner alone; fchmod gives it an ordinary new file's permissions, 0644 under a mask of
    // 022.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(spool.c_str());
        spool.clear();
    }
    return file;
}

}  // namespace

// The time fields of a file name are filled in here, with the local time of opening. A destination
// that does not parse returns before job is touched; a file that cannot be created leaves job
// null.
int PrintJob::Open(const PrinterDefinition& printer, const std::string& destination, std::unique_ptr<PrintJob>& job,
                   std::string& detail) {
    detail.clear();
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    Destination target;
    if (!ParseDestination(destination, when, target)) return kInitializationFailure;
    job.reset(new PrintJob(printer, target));
    if (target.kind == Destination::Kind::File) {
        job->output_ = std::make_unique<ReplacingFile>(target.path.c_str());
        job->file_ = job->output_->get();
        // Copied now, because resetting the job below destroys output_ and its failure text.
        detail = job->output_->failure();
    } else {
        job->file_ = CreateSpool(job->spool_);
    }
    if (!job->file_) return job.reset(), kIoError;
    return 0;
}

PrintJob::PrintJob(const PrinterDefinition& printer, Destination destination)
    : printer_(printer), destination_(std::move(destination)) {}

// The document goes first because it writes to file_ without owning it. With an output_, the
// stream belongs to that object. A spool name still set here means Close did not get as far as
// removing the file.
PrintJob::~PrintJob() {
    document_.reset();
    if (file_ && !output_) std::fclose(file_);
    if (!spool_.empty()) unlink(spool_.c_str());
}

// Margins go from millimetres to points to dots: 12.7 mm is 36 points, or 150 dots at 300 dpi. res
// indexes the printer's resolutions unchecked, so it must be valid.
PrintJob::Area PrintJob::AreaOf(int res) const {
    const double x_dpi = printer_.res[res].x_dpi, y_dpi = printer_.res[res].y_dpi;
    const double margin = printer_.margin_mm / 25.4 * 72;
    return {DotsOf(margin, x_dpi), DotsOf(margin, y_dpi), PrintableWidth(printer_, res),
            PrintableHeight(printer_, res), x_dpi, y_dpi};
}

// Returns false once PrintDocument has taken over the file, so that pages are not mixed into a
// ready document.
bool PrintJob::EnsureDocument() {
    if (whole_document_) return false;
    if (document_) return true;
    const double width = printer_.media_width_mm / 25.4 * 72, height = printer_.media_height_mm / 25.4 * 72;
    document_ = printer_.postscript ? MakePostScriptDocument(file_, width, height) : MakePdfDocument(file_, width, height);
    return true;
}

bool PrintJob::EnsurePage() {
    if (page_open_) return true;
    if (!EnsureDocument()) return false;
    page_open_ = true;
    cursor_ = 0;
    return document_->BeginPage();
}

// The next page, when the current one has something on it.
bool PrintJob::NextPage() {
    if (cursor_ == 0) return EnsurePage();
    const bool ended = !page_open_ || document_->EndPage();
    // The page counts as closed even when ending it failed, so it is not ended twice.
    page_open_ = false;
    return ended && EnsurePage();
}

// Scales the window to dots, cuts it to the space below the cursor and sends it out in bands
// through FillBand. The bounds of the request are inclusive. Columns and rows that do not fit are
// left out, not continued on another page.
int PrintJob::PrintWindow(const WindowRequest& request, BandProgress& progress) {
    progress = {};
    if (whole_document_) return kBadStateValue;
    if (!request.pixel || !request.palette || request.right < request.left || request.bottom < request.top)
        return kInvalidGraphicsParameter;
    const Area area = AreaOf(request.res);
    if (!EnsurePage()) return kIoError;
    int top_dot = DotsOf(cursor_, area.y_dpi);
    // Moves on when not even one image row fits: at 200 percent a row needs two dots, so with one
    // dot left 1 * 100 / 200 gives 0.
    if ((area.height - top_dot) * 100 / request.y_scale < 1) {
        if (!NextPage()) return kIoError;
        top_dot = 0;
    }
    // A window shows at most the pixels that fit whole on the page.
    const int columns = std::min(request.right - request.left + 1, area.width * 100 / request.x_scale);
    const int rows = std::min(request.bottom - request.top + 1, (area.height - top_dot) * 100 / request.y_scale);
    if (columns < 1 || rows < 1) return kInvalidGraphicsParameter;
    const std::vector<int> column_of_dot = PixelOfDot(columns, request.x_scale);
    const std::vector<int> row_of_dot = PixelOfDot(rows, request.y_scale);
    const int dots_down = static_cast<int>(row_of_dot.size());
    const size_t row_bytes = RowBytes(SpaceOfModel(printer_.model), static_cast<int>(column_of_dot.size()));
    // A band has 64 rows unless that exceeds 1 MiB: rows of 30000 bytes make bands of 34. The
    // inner max avoids dividing by zero when the scale leaves no dots across.
    const int band_rows = static_cast<int>(std::clamp<size_t>(kBandBytes / std::max<size_t>(row_bytes, 1), 1, kBandRows));
    // Rounded up, so 130 dot rows in bands of 64 count as 3.
    progress.total = (dots_down + band_rows - 1) / band_rows;
    // Matches no row, so the first band fetches its pixels anew instead of reusing a row of an
    // earlier window.
    image_row_number_ = -1;
    in_window_ = true;
    int result = 0;
    for (int first = 0; first < dots_down && result == 0; first += band_rows) {
        result = FillBand(request, area, top_dot, std::min(band_rows, dots_down - first), first, column_of_dot, row_of_dot);
        ++progress.done;
        if (result == 0 && request.status && request.status() == -1) result = kAborted;
    }
    in_window_ = false;
    if (result != 0) return result;
    // Back to points, so the next window or line starts right below: 300 dots at 300 dpi put the
    // cursor at 72.
    cursor_ = (top_dot + dots_down) * 72 / area.y_dpi;
    if (eject_requested_) return EjectPage();
    return 0;
}

// Renders dot rows first_row onwards into band_: the pixel callback gives palette indices, the
// palette turns them into device colours, and these are packed in the model's sample format.
int PrintJob::FillBand(const WindowRequest& request, const Area& area, int top_dot, int rows, int first_row,
                       const std::vector<int>& column_of_dot, const std::vector<int>& row_of_dot) {
    const SampleSpace space = SpaceOfModel(printer_.model);
    const int dots_across = static_cast<int>(column_of_dot.size());
    const size_t row_bytes = RowBytes(space, dots_across);
    // The zeros matter for one-bit samples, where 0 is black and the loop sets only the white
    // dots.
    band_.assign(row_bytes * static_cast<size_t>(rows), 0);
    // The dot map ascends, so its last entry is the highest column shown; columns beyond it are
    // not asked for.
    const int columns = column_of_dot.empty() ? 0 : column_of_dot.back() + 1;
    for (int r = 0; r < rows; ++r) {
        const int image_row = row_of_dot[first_row + r];
        // Dot rows showing the same image row share one fetch, even across a band boundary, as the
        // cached row outlives this call. At 300 percent the callback runs for one dot row in
        // three.
        if (image_row != image_row_number_) {
            image_row_.resize(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                const int16_t v = request.pixel(static_cast<int16_t>(request.left + c),
                                                static_cast<int16_t>(request.top + image_row));
                // Values outside 0 to 255 become colour 0, which keeps the palette index in range.
                image_row_[c] = v >= 0 && v <= 255 ? v : 0;
            }
            image_row_number_ = image_row;
        }
        uint8_t* out = &band_[row_bytes * static_cast<size_t>(r)];
        const int page_y = area.top + top_dot + first_row + r;
        for (int d = 0; d < dots_across; ++d) {
            const DeviceColour& colour = (*request.palette)[image_row_[column_of_dot[d]]];
            switch (space) {
            case SampleSpace::Gray1:
                // The leftmost dot is the highest bit: dot 10 is bit 0x20 of byte 1.
                if (DitherWhite(colour[0], area.left + d, page_y)) out[d / 8] |= static_cast<uint8_t>(0x80 >> (d % 8));
                break;
            case SampleSpace::Gray: out[d] = colour[0]; break;
            case SampleSpace::Rgb: std::copy_n(colour.begin(), 3, out + 3 * d); break;
            case SampleSpace::Cmyk: std::copy_n(colour.begin(), 4, out + 4 * d); break;
            }
        }
    }
    BandImage band;
    band.columns = dots_across;
    band.rows = rows;
    band.space = space;
    // Only a view of band_, which must stay unchanged until AddBand returns.
    band.samples = band_;
    band.left = area.left * 72 / area.x_dpi;
    // top_dot and first_row count from the printable area, so the margin is added here.
    band.top = (area.top + top_dot + first_row) * 72 / area.y_dpi;
    band.width = dots_across * 72 / area.x_dpi;
    band.height = rows * 72 / area.y_dpi;
    return document_->AddBand(band) ? 0 : kIoError;
}

// Only moves the cursor; a page break is left to the next line or window that finds no room.
int PrintJob::NewLines(int lines) {
    if (lines < 0) return kInvalidSetValue;
    cursor_ += lines * kTextLineHeight;
    return 0;
}

int PrintJob::WriteLine(std::string_view text, bool bold, bool underline, int res) {
    if (whole_document_) return kBadStateValue;
    // The first text that is not empty names the job, unless a title is already set.
    if (title_.empty()) title_ = text;
    const Area area = AreaOf(res);
    if (!EnsurePage()) return kIoError;
    // A line that does not fit below what the page holds goes to the next page.
    if (cursor_ > 0 && cursor_ + kTextLineHeight > area.height * 72 / area.y_dpi + 1e-6 && !NextPage())
        return kIoError;
    TextLine line;
    line.text = text;
    line.left = area.left * 72 / area.x_dpi;
    // With a top margin of 36 points and the cursor at 12, the baseline is at 36 + 12 + 9 = 57.
    line.baseline = area.top * 72 / area.y_dpi + cursor_ + kTextAscent;
    line.bold = bold;
    line.underline = underline;
    cursor_ += kTextLineHeight;
    return document_->AddText(line) ? 0 : kIoError;
}

int PrintJob::EjectPage() {
    // Asked from the status callback in the middle of a window: once it is done.
    if (in_window_) return eject_requested_ = true, 0;
    eject_requested_ = false;
    if (whole_document_) return kBadStateValue;
    // With no page open, this starts one, so ejecting then yields a blank page.
    if (!EnsurePage()) return kIoError;
    page_open_ = false;
    cursor_ = 0;
    return document_->EndPage() ? 0 : kIoError;
}

// Works only on a job that has no document yet. The file is read and its signature checked before
// anything is written, so a missing file or wrong format leaves the job as it was.
int PrintJob::PrintDocument(const std::string& path, std::string_view title) {
    if (document_ || whole_document_) return kBadStateValue;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return kFileNotFound;
    if (!bytes.starts_with(printer_.postscript ? "%!PS" : "%PDF-")) return kFileFormatError;
    whole_document_ = true;
    title_ = title;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size() ? 0 : kIoError;
}

// Ends the open page and the document, then commits the file or delivers the spool. A job that
// printed nothing still gets a document, without pages.
int PrintJob::Close(std::string& detail) {
    detail.clear();
    bool written = whole_document_ || (EnsureDocument() && (!page_open_ || document_->EndPage()) &&
                                       document_->Finish(title_.empty() ? "Tessivar" : title_));
    page_open_ = false;
    if (output_) {
        written = output_->commit() && written;
        detail = output_->failure();
        file_ = nullptr;
        return written ? 0 : kIoError;
    }
    // Each call stands before the && so that it runs even after an earlier failure. The flush must
    // precede fsync, which only covers what has left the stream's buffer.
    written = std::fflush(file_) == 0 && written;
    written = fsync(fileno(file_)) == 0 && written;
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    // spool_ keeps its name here, and the destructor removes the file.
    if (!written) return kIoError;
    int result = 0;
    switch (destination_.kind) {
    case Destination::Kind::File: break;  // committed above
    case Destination::Kind::Device: result = WriteToDevice(spool_, destination_.path, detail); break;
    case Destination::Kind::Cups:
        result = SubmitToCups(destination_.path, title_.empty() ? "Tessivar" : title_, spool_, kLpDeadline, detail);
        break;
    }
    // The spool is removed whether or not delivery worked; clearing the name keeps the destructor
    // from unlinking it again.
    unlink(spool_.c_str());
    spool_.clear();
    return result;
}

std::string PrintJob::WrittenFile() const {
    return destination_.kind == Destination::Kind::File ? destination_.path : std::string();
}

}  // namespace printer
