/*
 * Holds the program's single list of back stitches, which starts empty.
 */
#include "model/back_stitches.h"

std::vector<BackStitch> back_stitches;
