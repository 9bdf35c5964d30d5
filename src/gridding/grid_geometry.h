// Regular grids of equal cells, as the dialogs draw and hit-test them. A grid
// is its outer rectangle (edges included) and a cell size; column c covers x
// from left + c * cell_w to left + (c + 1) * cell_w, so neighbouring cells
// share their border line.
#pragma once
#include "platform/graphics/kit_types.h"

// Draws cols x rows cells in port, centred in area and shifted by (dx, dy),
// with the port's pen, on the grid's area erased to the back colour; the
// grid's outer rectangle goes to grid. area and grid may be one rectangle:
// the grid then starts at area's top-left and only the shift applies.
// Nothing happens for a null port or a port without a bitmap.
void draw_a_grid(_metaPort* port, _rect* area, int cell_w, int cell_h, int cols, int rows, int dx, int dy,
                 _rect* grid);

// The cell under pt: its column and row, and its rectangle relative to the
// grid's top-left corner. A point outside the grid gives -1, -1 and the cell
// (-1, -1, 0, 0); a point on the right or bottom edge gives the column or row
// one past the last, which callers ignore.
void determine_grid_square(_rect* grid, int cell_w, int cell_h, _point* pt, int* row, int* col, _rect* cell);
