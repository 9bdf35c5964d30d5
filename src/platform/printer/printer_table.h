// Printer definition tables: a small INI-like text file,
//   [table]    format = 1, current = N (1-based; 0 or missing: none)
//   [printer]  name, model, language, media, margins, res, lpt1, lpt2, network
// one [printer] section per printer in list order, ';' starting a comment.
// Parsing is a pure function over the file's text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/kit_errors.h"

namespace printer {

struct Resolution {
    int x_dpi = 0, y_dpi = 0;
};

struct PrinterDefinition {
    std::string name;
    char model = 'R';            // R, G, K, M or Y
    bool postscript = false;     // language = ps; otherwise pdf
    double media_width_mm = 210, media_height_mm = 297;
    double margin_mm = 0;
    Resolution res[3];
    std::string lpt1, lpt2;      // file:PATH or dev:PATH (or cups:QUEUE), empty: none
    std::string network = "cups:";
};

struct PrinterTable {
    std::vector<PrinterDefinition> printers;
    int current = 0;             // 1-based, 0 none
};

// 0, or the kit's error 7 (malformed, with why, when not null, saying where
// and what: "line 12: unknown key 'modle'") or 9 (no printers). A NUL byte
// anywhere is malformed.
int ParsePrinterTable(std::string_view text, PrinterTable& table, std::string* why = nullptr);

// The text with the [table] section's current value set to n and every other
// byte kept; a table without a current line gets one after its [table] line.
std::string WithCurrentPrinter(std::string_view text, int n);

// Printable dots across and down: (media - 2 margins) x dpi.
int PrintableWidth(const PrinterDefinition& printer, int res);
int PrintableHeight(const PrinterDefinition& printer, int res);

}  // namespace printer
