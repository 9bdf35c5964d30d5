// Storing and checking the chart's settings as the output dialog's OK hands
// them over: the four number fields as typed and the toggles.
#pragma once
#include <cstdint>

#include "model/shared_state.h"

// What the output dialog (or a command line) chose. Flags hold 0 or 1.
struct OutputChoice {
    const char* square_x;  // the number fields' texts, read as atol reads them
    const char* square_y;
    const char* rule_x;
    const char* rule_y;
    uint8_t color_on[kMaxKeptColors];
    uint8_t fill_colors, symbols, numeric, numbering, colorbars, grid_rules, edges_only, dotted;
    uint8_t grid_lines;
};

// The present settings as a choice (the texts point to the given buffers,
// written "%-2d" as the dialog shows them; each at least 8 characters).
OutputChoice current_output_choice(char (&square_x)[8], char (&square_y)[8], char (&rule_x)[8],
                                   char (&rule_y)[8]);
// Stores the choice into out_config and output, then checks and corrects the
// combination with its four messages, in order.
void store_out_config(const OutputChoice& choice);
