// The colour analysis of a loaded import picture and the choice of kept
// colours: counts and ranks its colour indices, proposes the most frequent
// as kept colours, maps the 20 most frequent onto the nearest kept colour
// and builds the preview and output palettes from the choice.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"

// Analyses the picture of the import window and proposes kept colours and
// the mapping; import becomes one stitch per pixel of the picture.
void guess_impconfig();
// Its second half, for the import picture as it now is: counts and ranks
// its colour indices and proposes the most frequent as kept colours, as many
// as were kept at the end of the last import.
void rank_import_colors();
// Rebuilds colormap.count and kept from keep and, when remap is not 0, the
// mapping of ranks 0 to 19 and the palettes. With grid (the mapping grid's
// outer rectangle, on the screen) also draws the kept colours' swatches and
// the changed marks.
void new_keepcolors(_rect* grid, uint8_t remap);
// Copies the kept colours into preview_palette and output_palette.
void move_to_palettes();
// Draws (on) or erases the mark of rank in the mapping grid / the Keep row.
void drawmapgad(int rank, _rect* grid, uint8_t on);
void drawkeepgad(int rank, _rect* row, uint8_t on);
