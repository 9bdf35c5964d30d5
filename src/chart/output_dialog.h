// The output dialog: the full-screen form on which the chart's settings are
// chosen before a chart is drawn.
#pragma once
#include <cstdint>

// Runs the form; 0 OK (the settings stored and checked), 1 Cancel.
uint8_t set_outconfig();
