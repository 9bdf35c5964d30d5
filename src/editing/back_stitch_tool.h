// The touch-up palette's back-stitch tool on the output chart: a press on a
// stitch corner and a release on another sew a straight back stitch between
// them in the touch-up colour (a kept colour); a right press on a back
// stitch unpicks it.
#pragma once
#include "toolkit/window.h"

// Whether the palette's back-stitch tool is chosen (else the stitch tool).
extern bool back_stitch_tool_chosen;

// The left press now in evnt on w: follows the pointer with a line from the
// nearest corner until the button is released, then adds the back stitch
// and draws it on the chart. Outside the output chart window it only says
// where back stitches go.
void sew_back_stitch(Window* w);
// The right press now in evnt: the back stitch under the pointer in the
// output chart window (when it is the front-most window there) is removed
// and the chart drawn again without it. Nothing with the tool not chosen.
void unpick_back_stitch();
