/*
 * Ties each Print menu command to the printing call that does its work, handing over one entry of
 * the shared windowarray for the three window prints and giving no result back.
 */
#include "core/print_commands.h"

#include "model/shared_state.h"
#include "printing/chart_printing.h"
#include "printing/pattern_printing.h"
#include "printing/printer_choice.h"
#include "toolkit/window.h"

void print_import_command() { print_window(&windowarray[kImportWindow]); }

void print_source_command() { print_window(&windowarray[kSourceWindow]); }

void print_output_command() { print_window(&windowarray[kOutputWindow]); }

void print_pattern_command() { print_pattern(); }

void print_symbol_map_command() { print_symbol_map(); }

void change_printer_command() {
    // Its status says nothing more than the kit's error state, shown here.
    select_printer();
    AHprint_error();
}
