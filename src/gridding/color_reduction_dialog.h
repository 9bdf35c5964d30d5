// The "Import Color Reduction" dialog: which colours are kept, which kept
// colour a dropped one becomes, where a colour is used (Find) and how the
// picture looks reduced (PREVIEW).
#pragma once
#include <cstdint>

// Runs the dialog; 0 OK, 1 CANCEL or the dialog could not be opened.
// best_colors_first: Best colours are its first choice, taken back like
// any other (Ctrl+Z). Ending it by OK with the other rule than it opened
// with (BEST pressed, or Best colours taken back) makes that rule
// import_color_rule.
uint8_t set_impconfig(bool best_colors_first = false);
