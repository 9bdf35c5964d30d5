// The line editor of text fields.
#pragma once
#include "toolkit/gadget.h"

// Edits the gadget's text in place (insert and overwrite mode, a view that
// scrolls along a narrow field) until Enter or a press of the left button.
void get_string(Gadget* g);
