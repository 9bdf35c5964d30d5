// Start of the graphics kit: the choice of display and pointing device
// (switches, METAPARM, detection, the confirmation page) and the kit's
// working state (screen port, palette, system font, pointer, event queue).
#pragma once
#include <cstdint>
#include <string>

#include "platform/graphics/kit_types.h"

extern int16_t GrafixCard;      // the chosen display code
extern int16_t CommPort;        // the chosen pointing-device code
// A display switch ("-e:7") taken when neither the command line nor METAPARM
// names a display, before detection; empty or unknown: detection decides.
extern std::string fallback_display;

// The device choice: sets GrafixCard and CommPort. May list the devices and
// end the process (status 0), or end it on Esc (status 9).
void MetQuery(int argc, char** argv);
// The switch of the chosen display ("-e:7"); empty before the choice.
std::string chosen_display_switch();
// Chooses the devices (first call only), starts the kit and puts it into its
// working state; returns 0. A fatal start-up error ends the process.
int16_t meta_init(int argc, char** argv);
// The start-up error text for an InitGrafix result.
std::string grafix_error_text(int16_t code);
// Prints the start-up error for an InitGrafix result and ends the process
// with status 1.
[[noreturn]] void GrInitErr(int16_t code);
