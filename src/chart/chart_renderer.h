// The chart renderer: draws the output chart from the gridded source into
// the output window's bitmap, with fills, symbols or digits, grid, rules,
// colour bars and numbering.
#pragma once
#include <cstdint>

// Fills colormap.intensity for every colour index of the chart (0 to 23)
// from output_palette: 1 for a colour darker than half of the CIELAB
// lightness scale.
void determine_intensity();
// The palette index a symbol is drawn in on a square of colour: white on a
// dark filled square, else black.
int16_t symbol_ink(int32_t colour);
// Draws the chart into a new output window, polling for Esc once per chart
// row, and leaves the screen port current. 0 drawn, 1 abandoned with Esc or
// refused (the reason has been shown).
uint8_t do_process();

// What do_process shows for a chart wider or taller than the kit's
// coordinates: its width and height in pixels, and the most it can have.
inline constexpr const char* kChartTooLarge =
    "The chart would be %d x %d pixels, more than %d across or down: choose smaller squares or fewer stitches";
