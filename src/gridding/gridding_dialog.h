// The "Gridding" dialog: stitches across and down, or the size of a stitch,
// each kept consistent with the other from the image's size.
#pragma once
#include <cstdint>

#include "model/dimensions.h"

// Runs the dialog on d; 0 OK, 1 CANCEL or the dialog could not be opened.
uint8_t set_stitch_size(Dimensions* d);
// 0 when value is above 0; else reports "The %s dimension is invalid" with
// name, keeps the dialog open and answers 1.
uint8_t edit_dim(int value, const char* name);
