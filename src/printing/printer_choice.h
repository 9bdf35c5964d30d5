// The choice of the printer definition table and of a printer in it, and of
// how and where the chosen printer is reached. The table path and the two
// answers last while the program runs; the chosen printer is kept in the
// table file itself.
#pragma once
#include <cstdint>

#include "model/shared_state.h"

// The printer definition table file; empty until the first select_printer.
extern char pdt_path[kFileNameSize];
// "How is the printer connected?": 0 Network, 1 Local, -1 not asked yet.
extern int16_t connection_answer;
// "Which printer port shall we use?": 0 LPT1, 1 LPT2, -1 not asked yet.
extern int16_t port_answer;

// Lets the user pick the table file and a printer; 0 done, else not (1 when
// the user cancelled the requester or closed the list, with no error).
uint8_t select_printer();
// Asks the connection and port once and opens the printer; pr_open's result.
int16_t open_printer();
// Makes the table's current printer the kit's (asking for one first when the
// table has none); 0 unless the user's choice failed, the kit's own error
// left for open_printer to report.
uint8_t choose_current_printer();
// The word for connection_answer: "Network" or "Local".
const char* connection_word();
// Lists directories other than "." and files whose extension is PDT in any case.
uint8_t pdt_file_filter(const char* name, uint8_t attributes);
