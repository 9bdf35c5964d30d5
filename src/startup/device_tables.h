// The displays and pointing devices the start-up pages offer. Each table
// ends with a row whose code is 0; its description is what is shown when
// nothing was found. The first character of a display's description marks
// its kind: a blank for an ordinary mode, "+" for one that needs an extended
// edition of the graphics kit.
#pragma once
#include <cstdint>

struct DeviceRow {
    const char* name;         // command-line switch, lower case
    int16_t code;
    const char* description;
    int16_t resX, resY;
    int16_t colors;           // 0 monochrome; -1 for pointing devices
};

extern const DeviceRow display_table[];
extern const DeviceRow input_table[];

// Rows before the end row.
int device_count(const DeviceRow* table);
// The first row whose name fits the start of a switch's text (the character
// after the name must not be ":"); null when none does.
const DeviceRow* match_switch(const DeviceRow* table, const char* text);
// The index of the first row with code, or of the end row when none has it.
int find_device(const DeviceRow* table, int16_t code);
