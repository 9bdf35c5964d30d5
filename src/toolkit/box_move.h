// Dragging a rectangle's outline with the left mouse button.
#pragma once
#include "platform/graphics/kit_types.h"

// Follows the pointer while the left button (as evnt last reported it) is
// down, drawing r's outline in XOR on the screen; r ends where it was dropped,
// cut to the screen. The caller confines the pointer beforehand; the pointer
// is free to roam the whole screen afterwards.
void box_move(_rect* r);
