// Print > Pattern: the gridded source's PDF pattern (the key page, then the
// chart pages, with the chart's settings and the Usage window's thread
// maker) on the current printer: a PDF printer gets the pages as they are,
// a PostScript printer the same pages drawn by cairo's PostScript surface.
#pragma once

void print_pattern();
