// Any bytes as a printer definition table: parsed; a valid table, given
// one of its printers as the current one, must parse again to the same
// printers with that one current.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/printer/printer_table.h"

namespace {

bool same_printers(const printer::PrinterTable& a, const printer::PrinterTable& b) {
    if (a.printers.size() != b.printers.size()) return false;
    for (size_t i = 0; i < a.printers.size(); ++i) {
        const auto &p = a.printers[i], &q = b.printers[i];
        if (p.name != q.name || p.model != q.model || p.postscript != q.postscript || p.lpt1 != q.lpt1 ||
            p.lpt2 != q.lpt2 || p.network != q.network || p.res[2].x_dpi != q.res[2].x_dpi)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    printer::PrinterTable table;
    if (printer::ParsePrinterTable(text, table) != 0) return 0;
    // A few choices are enough to exercise the rewrite of a long table.
    const int last = std::min<int>(int(table.printers.size()), 3);
    for (int n = 1; n <= last; ++n) {
        printer::PrinterTable again;
        if (printer::ParsePrinterTable(printer::WithCurrentPrinter(text, n), again) != 0 || again.current != n ||
            !same_printers(table, again))
            std::abort();
    }
    return 0;
}
