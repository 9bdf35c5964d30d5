// Any bytes as an OXS file: read; a chart read, written again as OXS and read
// back, must have the same size, stitches, colours and back stitches.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "chart/oxs_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OxsReading first = read_oxs(text, 20);
    if (!first.error.empty()) return 0;
    const OxsReading again = read_oxs(oxs_text(first.chart), 20);
    const OxsChart &a = first.chart, &b = again.chart;
    if (!again.error.empty() || a.width != b.width || a.height != b.height || a.stitches != b.stitches ||
        a.back_stitches != b.back_stitches || a.colors.size() != b.colors.size())
        std::abort();
    for (size_t i = 0; i < a.colors.size(); ++i)
        if (a.colors[i].red != b.colors[i].red || a.colors[i].green != b.colors[i].green ||
            a.colors[i].blue != b.colors[i].blue)
            std::abort();
    return 0;
}
