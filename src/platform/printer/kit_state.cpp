/*
 * Keeps the one KitState that the kit's operations share, and answers questions about its last
 * error. Fail stores a number, which perr_query and perr_msg can read repeatedly until perr_clear
 * resets it or another failure replaces it.
 */
#include "platform/printer/kit_state.h"

namespace printer {
namespace {

// Indexed by error number, so the order is fixed: entry 5 belongs to kBusy, entry 22 to
// kFileNotFound.
constexpr const char* kMessages[] = {
    "Printer status OKAY",
    "Printer out of paper",
    "Printer timed out",
    "Printer IO error",
    "Printer initialization failure",
    "Printer busy",
    "PDT not found",
    "PDT not valid",
    "PDT printer ID out of range",
    "PDT has no installed printer",
    "PDT seek error",
    "Escape sequence format error",
    "Escape sequence buffer overflow",
    "Escape sequence zero divide",
    "Bad value in printer state record",
    "Bad value in printer definition record",
    "Invalid value passed in a pset_ call",
    "Internal memory allocation failure",
    "Drive not ready or not closed",
    "Attempt to write to write-protected disk",
    "Disk media or format unknown",
    "Unspecified disk error",
    "File not found",
    "File format error",
    "Unexpected EOF on file read",
    "Font process error",
    "Invalid printer graphics parameter",
    "PCL process error",
};

}  // namespace

KitState& Kit() {
    static KitState state;
    return state;
}

int16_t Fail(int error) {
    Kit().error = error;
    return -1;
}

}  // namespace printer

int16_t perr_query() { return static_cast<int16_t>(printer::Kit().error); }

const char* perr_msg() {
    const int error = printer::Kit().error;
    // A number outside the table gives an empty string, not null.
    return error >= 0 && error < static_cast<int>(std::size(printer::kMessages)) ? printer::kMessages[error] : "";
}

void perr_clear() {
    printer::Kit().error = printer::kOkay;
    printer::Kit().detail.clear();
}
