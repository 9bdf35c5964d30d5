// The printer kit's table operations: every call reads the table file afresh,
// so a table changed by pdt_setpcur (or by hand) is seen at once.
#include <cerrno>

#include "platform/printer/kit_state.h"
#include "platform/printer/printer_files.h"

namespace printer {
namespace {

// Reads and parses the table in use; false with the kit's error set.
bool LoadTable(PrinterTable& table, std::string* text = nullptr) {
    std::string bytes;
    if (!ReadWholeFile(Kit().table_path, bytes)) return Fail(kTableNotFound), false;
    std::string why;
    if (const int error = ParsePrinterTable(bytes, table, &why)) {
        if (!why.empty()) Kit().detail = Kit().table_path + (why.starts_with("line ") ? " " : ": ") + why;
        return Fail(error), false;
    }
    // Handed over only after a successful parse, so pdt_setpcur edits the same bytes whose
    // printers it counted.
    if (text) *text = std::move(bytes);
    return true;
}

// The index range of PrinterDefinition's res[3].
bool ValidRes(int16_t res) { return res >= 0 && res <= 2; }

}  // namespace
}  // namespace printer

using printer::Kit;

// The path is kept even when loading fails, so later calls go on reading that file; null becomes
// an empty path.
int16_t pset_pdt(const char* path) {
    Kit().table_path = path ? path : "";
    printer::PrinterTable table;
    return printer::LoadTable(table) ? 0 : -1;
}

int16_t pdt_pcnt() {
    printer::PrinterTable table;
    return printer::LoadTable(table) ? static_cast<int16_t>(table.printers.size()) : -1;
}

// 0 means the table names no current printer, -1 that it could not be loaded.
int16_t pdt_pcur() {
    printer::PrinterTable table;
    return printer::LoadTable(table) ? static_cast<int16_t>(table.current) : -1;
}

// Changes only the file: the pqry_ calls answer for the printer already loaded until pr_select
// runs.
int16_t pdt_setpcur(int16_t n) {
    printer::PrinterTable table;
    std::string text;
    if (!printer::LoadTable(table, &text)) return -1;
    if (n < 1 || n > static_cast<int>(table.printers.size())) return printer::Fail(printer::kPrinterOutOfRange);
    const int error = printer::ReplaceFile(Kit().table_path, printer::WithCurrentPrinter(text, n), Kit().detail);
    if (error == EACCES || error == EPERM || error == EROFS) return printer::Fail(printer::kWriteProtected);
    return error == 0 ? 0 : printer::Fail(printer::kDiskError);
}

int16_t pr_select(int16_t n) {
    printer::PrinterTable table;
    if (!printer::LoadTable(table)) return -1;
    // Below 1 stands for the table's current printer. The upper bound is tested after this, so it
    // covers that number too.
    if (n < 1) n = static_cast<int16_t>(table.current);
    if (n < 1) return printer::Fail(printer::kNoInstalledPrinter);
    if (n > static_cast<int>(table.printers.size())) return printer::Fail(printer::kPrinterOutOfRange);
    // Numbers start at 1, so printer 3 is printers[2]. The failures above return earlier and leave
    // the previous printer loaded.
    Kit().printer = table.printers[n - 1];
    Kit().printer_loaded = true;
    return 0;
}

// Points into the kit's own string, so use or copy it before the next pr_select.
const char* pqry_name() { return Kit().printer_loaded ? Kit().printer.name.c_str() : ""; }

char pqry_model() { return Kit().printer_loaded ? Kit().printer.model : '\0'; }

const char* pqry_language() { return Kit().printer.postscript ? "ps" : "pdf"; }

// 0 reports a failure here, with the kit's error set, unlike the -1 of the table calls.
int32_t pqry_width(int16_t res) {
    if (!Kit().printer_loaded || !printer::ValidRes(res)) return printer::Fail(printer::kInvalidSetValue), 0;
    return printer::PrintableWidth(Kit().printer, res);
}

int32_t pqry_height(int16_t res) {
    if (!Kit().printer_loaded || !printer::ValidRes(res)) return printer::Fail(printer::kInvalidSetValue), 0;
    return printer::PrintableHeight(Kit().printer, res);
}
