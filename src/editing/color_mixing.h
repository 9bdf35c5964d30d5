// The colour mixing panel: palette entries mixed from red, green and blue
// scales, changing the display's palette as the user mixes.
#pragma once
#include <cstdint>

// Runs the panel for palette entries first to last on the screen until the
// right button is pressed; the changes stay in the display's palette.
void change_colors(int16_t first, int16_t last);
