// The XY requester: a dialog for two pairs of numbers (an X and a Y value
// each), with a text above each pair, a little arrow figure beside it and the
// buttons " OK ", "CANCEL" and "No Grid". The caller fills the fields, waits
// on the gadget list, reads the fields and removes the dialog.
#pragma once
#include <cstdint>
#include "platform/graphics/kit_types.h"

struct Gadget;
struct Text;
struct Window;

// Gadget indices of the dialog's list.
enum XyGadget : int16_t {
    XY_FIRST_X, XY_FIRST_Y, XY_SECOND_X, XY_SECOND_Y, XY_OK, XY_CANCEL, XY_NO_GRID
};

// Builds, opens and draws the dialog; null when it cannot (already reported).
Window* dual_xy_requester(const char* heading, const char* text1, const char* text2);
// Closes the dialog and releases all it holds; null is accepted.
void remove_dual_xy(Window* w);
// Places one pair's lines of text (count lines) at (x, y) and its two fields
// below them: field is the pair's X field, the next gadget its Y field.
void setxy(Gadget* field, Text* lines, int count, int x, int y);
// Draws the arrow figure of the pair whose X field is given; returns the
// figure's inner rectangle (overwritten by the next call).
_rect* arrowbox(Gadget* g);
