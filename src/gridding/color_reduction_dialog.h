// The "Import Color Reduction" dialog: which colours are kept, which kept
// colour a dropped one becomes, where a colour is used (Find) and how the
// picture looks reduced (PREVIEW).
#pragma once
#include <cstdint>

// Runs the dialog; 0 OK, 1 CANCEL or the dialog could not be opened.
uint8_t set_impconfig();
