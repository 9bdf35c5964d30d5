// The printer kit's state, shared by its operations: the table in use, the
// printer loaded from it, the settings of a print and the error state.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/printer/colour_models.h"
#include "platform/printer/kit_errors.h"
#include "platform/printer/print_job.h"
#include "platform/printer/printer_kit.h"
#include "platform/printer/printer_table.h"

namespace printer {

struct KitState {
    // Until pset_pdt: the default table, in the current directory.
    std::string table_path = "bd.pdt";
    PrinterDefinition printer;
    bool printer_loaded = false;

    int connection = 1;  // 1 local, 3 network
    int res = 2;
    std::array<Rgb, 256> rgb{};                 // the print palette
    std::array<DeviceColour, 256> device{};     // converted for the model
    int x_scale = 100, y_scale = 100;
    PrinterPixelCallback pixel = nullptr;
    PrinterStatusCallback status = nullptr;
    std::unique_ptr<PrintJob> job;
    BandProgress bands;
    bool in_window = false;  // prt_win is running (its status callback may call back)
    bool bold = false, underline = false;
    std::string detail;  // what lp said when it failed, or why a file could not be written
    std::string written;  // the file the last print went to

    int error = kOkay;
};

KitState& Kit();

// Records the error and returns -1, the failing operations' result.
int16_t Fail(int error);

}  // namespace printer
