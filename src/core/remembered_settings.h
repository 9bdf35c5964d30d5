// What the editor remembers from one run to the next (settings_file.h holds
// the file): the last directory of each file requester, the display mode for
// when no switch names one, the last import grid, knitting gauge, kept-colour
// count and the rule that chose them, the chart settings, the thread maker, and the printer table with the answers
// for its printer. Switches and METAPARM always win; a missing file is the
// first run, a damaged one is ignored with a message naming it.
#pragma once
#include "model/dimensions.h"

// Before the graphics start: reads the file and offers its display mode as
// the one to take when no switch names a display.
void read_remembered_settings();
// Once the graphics run and the defaults are set: puts the rest in place,
// then shows what was wrong with the file, if anything.
void apply_remembered_settings();
// At Quit: writes the settings of this run through a temporary file.
void write_remembered_settings();

// The grid of an import just processed, proposed again for the next one.
void remember_import_grid(const Dimensions& picture);
// A picture just loaded gets the grid remembered, if any.
void propose_import_grid(Dimensions& picture);
