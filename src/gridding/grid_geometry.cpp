#include "gridding/grid_geometry.h"

#include "platform/graphics/kit.h"
#include "toolkit/metastuf.h"

void draw_a_grid(_metaPort* port, _rect* area, int cell_w, int cell_h, int cols, int rows, int dx, int dy,
                 _rect* grid) {
    if (!port || !port->portBMap) return;
    _metaPort* previous;
    change_port(port, &previous);

    // Written field by field, so that with area and grid one rectangle the
    // centring below sees the grid itself and leaves only the shift.
    grid->Xmin = area->Xmin;
    grid->Ymin = area->Ymin;
    grid->Xmax = static_cast<int16_t>(area->Xmin + cell_w * cols);
    grid->Ymax = static_cast<int16_t>(area->Ymin + cell_h * rows);
    // Halves by arithmetic shift: a grid larger than its area moves up and
    // left by the larger half.
    const int centre_x = (area->Xmax - grid->Xmax) >> 1;
    const int centre_y = (area->Ymax - grid->Ymax) >> 1;
    OffsetRect(grid, static_cast<int16_t>(dx + centre_x), static_cast<int16_t>(dy + centre_y));

    HideCursor();
    EraseRect(grid);
    _rect strip = {grid->Xmin, grid->Ymin, static_cast<int16_t>(grid->Xmin + cell_w), grid->Ymax};
    for (int c = 0; c < cols; ++c) {
        FrameRect(&strip);
        OffsetRect(&strip, static_cast<int16_t>(cell_w), 0);
    }
    strip = {grid->Xmin, grid->Ymin, grid->Xmax, static_cast<int16_t>(grid->Ymin + cell_h)};
    for (int r = 0; r < rows; ++r) {
        FrameRect(&strip);
        OffsetRect(&strip, 0, static_cast<int16_t>(cell_h));
    }
    ShowCursor();
    SetPort(previous);
}

void determine_grid_square(_rect* grid, int cell_w, int cell_h, _point* pt, int* row, int* col, _rect* cell) {
    if (!PtInRect(pt, grid)) {
        *col = *row = -1;
        *cell = {-1, -1, 0, 0};
        return;
    }
    *col = (pt->X - grid->Xmin) / cell_w;
    *row = (pt->Y - grid->Ymin) / cell_h;
    *cell = {static_cast<int16_t>(*col * cell_w), static_cast<int16_t>(*row * cell_h),
             static_cast<int16_t>((*col + 1) * cell_w), static_cast<int16_t>((*row + 1) * cell_h)};
}
