// The "Gridding" dialog: stitches across and down, or the size of a stitch,
// each kept consistent with the other from the image's size. Under it, a
// line says how many picture pixels one stitch covers.
#pragma once
#include <cstdint>
#include <string>

#include "model/dimensions.h"

// Runs the dialog on d; 0 OK, 1 CANCEL or the dialog could not be opened.
uint8_t set_stitch_size(Dimensions* d);
// 0 when value is above 0; else reports "The %s dimension is invalid" with
// name, keeps the dialog open and answers 1.
uint8_t edit_dim(int value, const char* name);
// The line under the dialog for across x down stitches over d's image:
// "One stitch covers 4.51 x 4.55 pixels" (whole numbers without decimals);
// empty for counts below 1.
std::string stitch_coverage_text(const Dimensions& d, long across, long down);
