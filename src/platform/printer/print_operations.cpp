// The printer kit's print operations. A kit error ends the print at once:
// the job is dropped with its spool, so nothing half-made is handed on.
#include <strings.h>

#include <algorithm>

#include "platform/printer/kit_state.h"

namespace printer {
namespace {

// Records a job's result: 0 passes, an abort drops the job without an
// error, anything else drops it with that error.
int16_t JobResult(int result) {
    // A detail already recorded is kept, and WriteFailure is asked before the reset because its
    // message goes with the job. The job can be null here, as after an Open that made none.
    if (result == 0) return 0;
    if (Kit().job && Kit().detail.empty()) Kit().detail = Kit().job->WriteFailure();
    Kit().job.reset();
    return result == PrintJob::kAborted ? -1 : Fail(result);
}

// Records the error itself, so callers only have to return -1.
bool HaveJob() {
    if (Kit().job) return true;
    Fail(kBadStateValue);
    return false;
}

// Converts the whole palette from rgb, which keeps the original colours, so repeated calls do not
// build on earlier results.
void ConvertPalette() {
    for (size_t i = 0; i < Kit().rgb.size(); ++i) Kit().device[i] = ConvertColour(Kit().printer.model, Kit().rgb[i]);
}

// The loaded printer's destination text for a connection and port.
const std::string& DestinationOf(int how, bool lpt1) {
    const PrinterDefinition& definition = Kit().printer;
    // Connection 3 ignores the port, although pr_open and pqry_dest still insist on one of the two
    // port names.
    return how == 3 ? definition.network : lpt1 ? definition.lpt1 : definition.lpt2;
}

// Case does not matter, and a null port matches no name.
bool IsPort(const char* port, const char* name) { return port && strcasecmp(port, name) == 0; }

int16_t ScaleFor(int dpi, int16_t pixels_per_inch) {
    // The comma operator records the error and still returns 100, so the caller gets a usable
    // scale instead of -1.
    if (!Kit().printer_loaded || pixels_per_inch < 1) return Fail(kInvalidSetValue), 100;
    // Adding half the divisor rounds to the nearest percent: 300 dpi at 72 pixels per inch gives
    // 30036 / 72 = 417. The clamp keeps a tiny quotient from becoming 0, which pset_scl refuses,
    // and 4800 dpi at 1 pixel per inch (480000) within int16_t.
    const int32_t percent = (dpi * 100 + pixels_per_inch / 2) / pixels_per_inch;
    return static_cast<int16_t>(std::clamp<int32_t>(percent, 1, 32767));
}

}  // namespace
}  // namespace printer

using printer::Fail;
using printer::Kit;

int16_t pset_io(int16_t how) {
    if (how != 1 && how != 3) return Fail(printer::kInvalidSetValue);
    Kit().connection = how;
    return 0;
}

int16_t pr_open(const char* port) {
    // A callback of a running prt_win must not get past this line, or the reset below would
    // destroy the job whose PrintWindow is still executing.
    if (Kit().in_window) return Fail(printer::kBadStateValue);
    Kit().job.reset();  // a print left unfinished is dropped
    if (!Kit().printer_loaded) return Fail(printer::kNoInstalledPrinter);
    const bool lpt1 = printer::IsPort(port, "LPT1");
    if (!lpt1 && !printer::IsPort(port, "LPT2")) return Fail(printer::kInitializationFailure);
    // Text style starts afresh with each print; resolution, scale and palette are not touched
    // here.
    Kit().bold = Kit().underline = false;
    Kit().written.clear();
    return printer::JobResult(
        printer::PrintJob::Open(Kit().printer, printer::DestinationOf(Kit().connection, lpt1), Kit().job, Kit().detail));
}

int16_t pset_res(int16_t res) {
    if (res < 0 || res > 2) return Fail(printer::kInvalidSetValue);
    Kit().res = res;
    return 0;
}

int16_t pset_rgb(int16_t count, int16_t first, const uint8_t* rgb) {
    // The sum is computed as int, so it cannot wrap: 2 colours from 254 fit, 2 from 255 make 257
    // and are refused before anything is stored.
    if (!rgb || count < 0 || first < 0 || first + count > 256) return Fail(printer::kInvalidSetValue);
    for (int i = 0; i < count; ++i)
        Kit().rgb[first + i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    printer::ConvertPalette();
    return 0;
}

int16_t pal_cvt(int16_t code) {
    // The code does not choose a conversion, it only has to agree with the loaded printer's model.
    if (!Kit().printer_loaded || code != printer::ConversionCode(Kit().printer.model))
        return Fail(printer::kInvalidSetValue);
    printer::ConvertPalette();
    return 0;
}

// The answer depends on the resolution set at the time, so pset_res has to come first.
int16_t pqry_xscl(int16_t pixels_per_inch) {
    return printer::ScaleFor(Kit().printer.res[Kit().res].x_dpi, pixels_per_inch);
}

int16_t pqry_yscl(int16_t pixels_per_inch) {
    return printer::ScaleFor(Kit().printer.res[Kit().res].y_dpi, pixels_per_inch);
}

int16_t pset_scl(int16_t x_percent, int16_t y_percent) {
    if (x_percent < 1 || y_percent < 1) return Fail(printer::kInvalidSetValue);
    Kit().x_scale = x_percent;
    Kit().y_scale = y_percent;
    return 0;
}

int16_t pset_pxl(PrinterPixelCallback pixel) {
    Kit().pixel = pixel;
    return 0;
}

int16_t pset_cksts(PrinterStatusCallback status) {
    Kit().status = status;
    return 0;
}

// PrintWindow gets Kit().bands by reference, so a status callback can read the progress here.
// Either pointer may be null.
void pqry_bands(int32_t* done, int32_t* total) {
    if (done) *done = Kit().bands.done;
    if (total) *total = Kit().bands.total;
}

int16_t prt_win(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!printer::HaveJob()) return -1;
    printer::WindowRequest request;
    request.left = left;
    request.top = top;
    request.right = right;
    request.bottom = bottom;
    request.res = Kit().res;
    request.x_scale = Kit().x_scale;
    request.y_scale = Kit().y_scale;
    // The palette is passed by address, while resolution, scales and callbacks are copies that
    // later setter calls do not change for this window.
    request.palette = &Kit().device;
    request.pixel = Kit().pixel;
    request.status = Kit().status;
    // Returns through Fail and not JobResult, because dropping the job here would destroy it under
    // the outer prt_win.
    if (Kit().in_window) return Fail(printer::kBadStateValue);
    Kit().in_window = true;
    const int result = Kit().job->PrintWindow(request, Kit().bands);
    Kit().in_window = false;
    return printer::JobResult(result);
}

int16_t ptxt_bold(int16_t on) {
    Kit().bold = on != 0;
    return 0;
}

int16_t ptxt_underline(int16_t on) {
    Kit().underline = on != 0;
    return 0;
}

int16_t pg_newline(int16_t lines) {
    if (!printer::HaveJob()) return -1;
    return printer::JobResult(Kit().job->NewLines(lines));
}

int16_t pwrt_ln(const char* text) {
    if (!printer::HaveJob()) return -1;
    // A null text becomes an empty line, as a string_view must not be built from a null pointer.
    return printer::JobResult(Kit().job->WriteLine(text ? text : "", Kit().bold, Kit().underline, Kit().res));
}

int16_t pg_eject() {
    if (!printer::HaveJob()) return -1;
    return printer::JobResult(Kit().job->EjectPage());
}

int16_t prt_doc(const char* path, const char* title) {
    if (!printer::HaveJob()) return -1;
    return printer::JobResult(Kit().job->PrintDocument(path ? path : "", title ? title : ""));
}

int16_t pr_close() {
    if (!printer::HaveJob()) return -1;
    if (Kit().in_window) return Fail(printer::kBadStateValue);
    // Close fills the detail directly, and the job is dropped whether it succeeds or not.
    // WrittenFile has to be read before that.
    const int result = Kit().job->Close(Kit().detail);
    if (result == 0) Kit().written = Kit().job->WrittenFile();
    Kit().job.reset();
    return result == 0 ? 0 : Fail(result);
}

const char* perr_detail() { return Kit().detail.c_str(); }

const char* pqry_dest(int16_t how, const char* port) {
    // Static, so that the returned pointer outlives the call. The other return points into the
    // loaded definition and holds only while that text is unchanged.
    static const std::string kNone;
    const bool lpt1 = printer::IsPort(port, "LPT1");
    if (!Kit().printer_loaded || (how != 1 && how != 3) || (!lpt1 && !printer::IsPort(port, "LPT2")))
        return kNone.c_str();
    return printer::DestinationOf(how, lpt1).c_str();
}

const char* pqry_written() { return Kit().written.c_str(); }
