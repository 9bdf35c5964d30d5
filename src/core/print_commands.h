// The Print menu: the import, the gridded source or the chart as printed
// windows, the PDF pattern, the symbol map, and the choice of printer.
#pragma once

void print_import_command();
void print_source_command();
void print_output_command();
void print_pattern_command();
void print_symbol_map_command();
void change_printer_command();
