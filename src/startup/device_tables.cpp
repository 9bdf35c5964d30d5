/*
 * Holds the display and pointing-device rows and the searches that walk them. A search stops at
 * the row whose code is 0, so a table must end with such a row and no earlier row may carry that
 * code. Row order matters as well, because the first row that fits is the one taken.
 */
#include "startup/device_tables.h"

#include <cstring>

const DeviceRow display_table[] = {
    {"w:1", 0x42, "  Amdek 1280", 640, 400, 0},
    {"a:3", 0x82, "  AT&T, DEB Graphics", 640, 400, 16},
    {"a:1", 0x80, "  Compaq, III & AT&T", 640, 400, 0},
    {"g", 0x211, "  Genoa, SuperEGA", 640, 480, 16},
    {"h", 0x8, "  Hercules, Monographics", 720, 348, 0},
    {"c:1", 0x6, "  IBM, CGA", 640, 200, 2},
    {"c:2", 0x4, "  IBM, CGA", 320, 200, 4},
    {"e:1", 0x200, "  IBM, EGA", 640, 350, 0},
    {"e:2", 0x220, "  IBM, EGA", 320, 200, 16},
    {"e:3", 0x210, "  IBM, EGA", 640, 200, 16},
    {"e:4", 0x230, "  IBM, EGA", 640, 350, 16},
    {"e:5", 0x233, "  IBM, MCGA", 640, 480, 2},
    {"e:6", 0x231, "  IBM, EGA", 640, 350, 2},
    {"e:7", 0x232, "  IBM, VGA", 640, 480, 16},
    {"e:8", 0x234, "  IBM, VGA (analog)", 320, 200, 256},
    {"f:4", 0x83, "+ IBM, EGA (planar mode)", 640, 350, 16},
    {"f", 0x239, "  IBM, PCjr", 320, 200, 16},
    {"x:1", 0x800, "  IBM, 3270", 720, 350, 2},
    {"x:2", 0x801, "  IBM, 3270", 360, 350, 4},
    {"m", 0x2, "  MDS, Genius", 736, 1008, 0},
    {"o", 0x4000, "  Toshiba, 3100", 640, 400, 0},
    {"l:1", 0x204, "  Tseng Labs, EVA-480", 640, 480, 16},
    {"u:1", 0x208, "  Video Seven, VEGA/Deluxe", 640, 480, 16},
    {"u:2", 0x209, "  Video Seven, VEGA/Deluxe", 752, 410, 16},
    {"w:1", 0x42, "  Wyse, WY-700", 640, 400, 0},
    {"v:1", 0x301, "  Super VGA", 640, 480, 256},
    {"v:2", 0x302, "  Super VGA", 800, 600, 256},
    {"v:3", 0x303, "  Super VGA", 1024, 768, 256},
    {"v:4", 0x304, "  Super VGA", 1280, 1024, 256},
    {"", 0, "*** WARNING: No graphics adaptors located. ***", 0, 0, 0},
};

const DeviceRow input_table[] = {
    {"m:d", 0x20, "MS DOS mouse driver", 0, 0, -1},
    {"m:1", 0x11, "Microsoft mouse, COM1", 0, 0, -1},
    {"m:2", 0x12, "Microsoft mouse, COM2", 0, 0, -1},
    {"1", 0x1, "Logitech/Mouse Systems mouse, COM1", 0, 0, -1},
    {"2", 0x2, "Logitech/Mouse Systems mouse, COM2", 0, 0, -1},
    {"m:f", 0x80, "Fujitsu DOS mouse driver", 0, 0, -1},
    {"", 0, "*** No input devices or serial ports located ***", 0, 0, -1},
};

int device_count(const DeviceRow* table) {
    int count = 0;
    while (table[count].code != 0) ++count;
    return count;
}

// Compares only as many characters as the row's name has, so further text may follow the switch.
// The test for ":" keeps a short name from claiming a longer switch: with "m:d" the display row
// "m" fits the first character, but the next one is ":", so the row is passed over.
const DeviceRow* match_switch(const DeviceRow* table, const char* text) {
    for (const DeviceRow* row = table; row->code != 0; ++row) {
        const size_t length = std::strlen(row->name);
        if (std::strncmp(row->name, text, length) == 0 && text[length] != ':') return row;
    }
    return nullptr;
}

// Code 0x42 stands in two display rows, so a search for it gives index 0. An unknown code, or 0,
// gives the end row's index, which can still be used to read the table.
int find_device(const DeviceRow* table, int16_t code) {
    int index = 0;
    while (table[index].code != 0 && table[index].code != code) ++index;
    return index;
}
