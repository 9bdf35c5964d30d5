// Touch-up: recolouring single stitches with a click. A small palette window
// of colour swatches chooses the colour, and a row of two tools under them
// the stitch or the back stitch (editing/back_stitch_tool.h); while it is
// open with the stitch tool, a left press on a stitch of an image window
// paints that stitch's square in the window's image and on the screen.
#pragma once
#include <cstdint>

#include "platform/graphics/kit_types.h"
#include "toolkit/window.h"

// The colour a touched stitch gets (a colour index of the palette shown).
extern int16_t touchup_color;
// The last touched square in its window's image coordinates: inside the grid
// lines when the image has them, else the whole square.
extern _rect touchup_stitch;
// The palette window while it is open, else null.
extern Window* touchup_window;

// Opens the palette window with swatches for colour indices first to last and
// defines the touch-up pointer (shape 2).
void open_touchup_palette(int16_t first, int16_t last);
// The palette window's refresh: draws the swatches and marks the present colour.
void show_palette_imagery(Window* w);
// The palette window's close: touch-up ends and the normal pointer returns.
void close_touchup_palette(Window* w);
// Handles a click on the palette window: a swatch becomes the touch-up colour.
void get_touchup_color();
// Handles the left press now in evnt on image window w: recolours the stitch
// under Pt. Nothing happens with the palette closed, for a window without
// dims, or outside the stitch area.
void touchup(Window* w);
// Copies the touched square from w's image to the screen, unless a window in
// front of w covers part of it.
void touchup_to_screen(Window* w);
// The output chart window's square redraw: the touched square as the chart
// renderer draws it (light when the colour is switched off, else the glyph).
void output_touchup_redraw(Window* w, _rect square);
