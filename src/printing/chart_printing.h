// Printing any port's image page by page on the printer a printer definition
// table describes: the page strips with titles and the date, progress and the
// Esc question, and the printer kit's errors. The choice of table, printer,
// connection and port is printer_choice.h's.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"
#include "printing/printer_choice.h"

struct Window;

// Prints the port's image; 0 printed, else the failing step's low byte.
uint8_t print_port(_metaPort* port, const char* title, uint8_t with_date, const _palData* palette, int16_t colors);
// The same for a chart of squares square_pixels wide: one wider than a page
// is offered fitting to the page's width (squares of 1.5 mm at the least)
// besides the strips.
uint8_t print_chart_port(_metaPort* port, const char* title, uint8_t with_date, const _palData* palette,
                         int16_t colors, int16_t square_pixels);
// The colours a bitmap's pixels can index, the palette entries to print
// with: every bit of a pixel counts, so an 8-bit pixel in one plane has 256.
int16_t palette_colors(const _bitmap* bitmap);
// Shows the kit's error, if any, as "Print error %d -- %s" and clears it.
void AHprint_error();
// After a print that went to a file: a note naming it.
void tell_where_printed();
// The Print menu's window commands.
void print_window(Window* w);
// The Symbol Map command: the symbol table drawn off-screen and printed.
void print_symbol_map();
