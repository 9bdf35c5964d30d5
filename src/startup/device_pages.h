// The text pages on which the user confirms or changes the display and
// pointing device before graphics start.
#pragma once
#include <cstdint>

#include "startup/device_tables.h"

// Ticks the confirmation page waits for a key before the choice stands.
constexpr uint32_t kConfirmTicks = 180;

// Shows the confirmation page for the chosen codes until a key other than
// D, I or Esc is pressed or the time runs out; D and I change the codes
// through the selection lists. Esc ends the process with status 9.
void confirm_devices(const char* program_path, int16_t& display, int16_t& pointer);
// The selection list of a device table, opened on the row of current;
// returns the code of the row chosen with Enter. Esc ends the process with
// status 9.
int16_t select_device(const DeviceRow* table, int16_t current);
