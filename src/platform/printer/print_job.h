// One print from pr_open to pr_close: the pages are written to a spool file
// as they come, band by band, and the finished file is handed on to its
// destination only at the end; a job destroyed before that removes its spool.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/replacing_file.h"
#include "platform/printer/colour_models.h"
#include "platform/printer/delivery.h"
#include "platform/printer/page_document.h"
#include "platform/printer/printer_kit.h"
#include "platform/printer/printer_table.h"

namespace printer {

struct WindowRequest {
    int left = 0, top = 0, right = 0, bottom = 0;  // image pixels, inclusive
    int res = 2;
    int x_scale = 100, y_scale = 100;              // percent
    const std::array<DeviceColour, 256>* palette = nullptr;
    PrinterPixelCallback pixel = nullptr;
    PrinterStatusCallback status = nullptr;
};

struct BandProgress {
    int32_t done = 0, total = 0;
};

class PrintJob {
public:
    static constexpr int kAborted = -1;

    // 0 with the job, or the kit's error number (detail then says why a
    // file could not be made).
    static int Open(const PrinterDefinition& printer, const std::string& destination,
                    std::unique_ptr<PrintJob>& job, std::string& detail);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Each 0, or the kit's error number (then the job is spoilt: destroy it).
    // PrintWindow also returns kAborted when the status callback said -1.
    int PrintWindow(const WindowRequest& request, BandProgress& progress);
    int NewLines(int lines);
    int WriteLine(std::string_view text, bool bold, bool underline, int res);
    int EjectPage();
    // The whole print: a finished document in the printer's language, its
    // pages as they are. Refused (kBadStateValue) once anything else was
    // printed, and anything else after it.
    int PrintDocument(const std::string& path, std::string_view title);
    // Ends the document and delivers it; detail gets lp's message, or why
    // the file could not be written.
    int Close(std::string& detail);
    // Why the file destination could not be written, when it could not.
    std::string WriteFailure() const { return output_ ? output_->failure() : std::string(); }
    // The file a closed print went to; empty for a device or CUPS.
    std::string WrittenFile() const;

private:
    PrintJob(const PrinterDefinition& printer, Destination destination);
    bool EnsureDocument();
    bool EnsurePage();
    bool NextPage();
    // The printable area of resolution res: its corner in whole dots and size.
    struct Area {
        int left, top, width, height;
        double x_dpi, y_dpi;
    };
    Area AreaOf(int res) const;
    int FillBand(const WindowRequest& request, const Area& area, int top_dot, int rows, int first_row,
                 const std::vector<int>& column_of_dot, const std::vector<int>& row_of_dot);

    PrinterDefinition printer_;
    Destination destination_;
    std::unique_ptr<ReplacingFile> output_;  // a file destination's, replaced when whole
    std::string spool_;      // a device's or lp's; empty once handed on
    std::FILE* file_ = nullptr;  // the one being written
    std::unique_ptr<PageDocument> document_;  // made when the first page begins
    bool whole_document_ = false;            // PrintDocument gave the print
    std::string title_;      // the first line of text
    bool page_open_ = false;
    bool in_window_ = false, eject_requested_ = false;
    double cursor_ = 0;      // points below the printable area's top
    std::vector<uint8_t> band_;
    std::vector<int16_t> image_row_;  // palette indices of the image row last read
    int image_row_number_ = -1;
};

}  // namespace printer
