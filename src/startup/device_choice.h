// Choosing the display and pointing device from the start-up switches ("-"
// or "/" followed by a device name, "?" to list the devices, ";" to skip the
// confirmation page) and from what the graphics kit detects.
#pragma once
#include <cstdint>
#include <string>

struct DeviceSwitches {
    int16_t display = 0;     // 0: no display named
    int16_t pointer = 0;     // 0: no pointing device named
    bool list = false;       // "?": list the devices and end
    bool skip_page = false;  // ";": no confirmation page
};

// The text the switches are read from: the command tail, or the value of
// METAPARM (null when unset) when the tail holds neither "-" nor "/";
// at most 127 characters, lower-cased, blanks removed.
std::string switch_text(const char* command_tail, const char* metaparm);
// Reads the switches in order; reading stops at a "?".
DeviceSwitches read_switches(const std::string& text);
// The display code that the kit's detection result stands for (0: none).
int16_t default_display(int32_t detected);
// The pointing-device code that the kit's detection result stands for (0: none).
int16_t default_pointer(int16_t detected);
