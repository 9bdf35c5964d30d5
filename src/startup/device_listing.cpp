/*
 * Builds the device listing as one string by walking display_table and input_table up to their end
 * rows, so a row added to a table shows up here without further change.
 */
#include "startup/device_listing.h"

#include <string>

#include "startup/device_tables.h"
#include "startup/format.h"

namespace {
const std::string kRule = "\n" + std::string(69, '=') + "\n";
}  // namespace

std::string device_listing(const char* version) {
    std::string text = Format("\n %s", version);
    text += "\n\n  Output Devices (Displays)\n\n";
    text += Format("%-10s %-30s    %-12s  %s", "Cmd Line", "Graphics Device", "Resolution", "Colors");
    text += kRule;
    for (const DeviceRow* row = display_table; row->code != 0; ++row) {
        // A colour count of 0 stands for monochrome and is printed as that word, so the column is
        // a string, not a number.
        const std::string colors = row->colors == 0 ? "monochrome" : std::to_string(row->colors);
        text += Format(" -%-6s   %-30s   %4d x %4d    %s\n", row->name, row->description, row->resX,
                       row->resY, colors.c_str());
    }
    text += "\n  Input Devices (Mouse)\n\n";
    text += Format("%s   %s", "Cmd Line", "Pointing Device");
    text += kRule;
    for (const DeviceRow* row = input_table; row->code != 0; ++row)
        text += Format(" -%-6s   %s\n", row->name, row->description);
    return text;
}
