// Printing any port's image page by page on the printer a printer definition
// table describes: the choice of table and printer, the connection and port,
// the page strips with titles and the date, progress and the Esc question,
// and the printer kit's errors.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

struct Window;

// Lets the user pick the table file and a printer; 0 done, else not.
uint8_t select_printer();
// Asks the connection and port once and opens the printer; pr_open's result.
int16_t open_printer();
// Prints the port's image; 0 printed, else the failing step's low byte.
uint8_t print_port(_metaPort* port, const char* title, uint8_t with_date, const _palData* palette, int16_t colors);
// Shows the kit's error, if any, as "Print error %d -- %s" and clears it.
void AHprint_error();
// The Print menu's window commands.
void print_window(Window* w);
// The Symbol Map command: the symbol table drawn off-screen and printed.
void print_symbol_map();
