/*
 * Turns characters and key names into key strokes by searching two constant tables in order and
 * taking the first match. Printable characters and named keys have separate tables because Shift
 * on a named key can change its scan code as well as its character. Nothing is stored between
 * calls, so they can come in any order.
 */
#include "key_codes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

struct CharacterKey {
    char plain, shifted;
    uint8_t scan;
};

// The US layout's printable keys with their set-1 scan codes.
constexpr CharacterKey kCharacterKeys[] = {
    {'1', '!', 2},   {'2', '@', 3},   {'3', '#', 4},   {'4', '$', 5},   {'5', '%', 6},
    {'6', '^', 7},   {'7', '&', 8},   {'8', '*', 9},   {'9', '(', 10},  {'0', ')', 11},
    {'-', '_', 12},  {'=', '+', 13},  {'q', 'Q', 16},  {'w', 'W', 17},  {'e', 'E', 18},
    {'r', 'R', 19},  {'t', 'T', 20},  {'y', 'Y', 21},  {'u', 'U', 22},  {'i', 'I', 23},
    {'o', 'O', 24},  {'p', 'P', 25},  {'[', '{', 26},  {']', '}', 27},  {'a', 'A', 30},
    {'s', 'S', 31},  {'d', 'D', 32},  {'f', 'F', 33},  {'g', 'G', 34},  {'h', 'H', 35},
    {'j', 'J', 36},  {'k', 'K', 37},  {'l', 'L', 38},  {';', ':', 39},  {'\'', '"', 40},
    {'`', '~', 41},  {'\\', '|', 43}, {'z', 'Z', 44},  {'x', 'X', 45},  {'c', 'C', 46},
    {'v', 'V', 47},  {'b', 'B', 48},  {'n', 'N', 49},  {'m', 'M', 50},  {',', '<', 51},
    {'.', '>', 52},  {'/', '?', 53},  {' ', ' ', 57},
};

// Holds both forms in full: Shift turns tab from character 9 to 0 with scan 15 kept, and moves f1
// from scan 59 to 84.
struct NamedKey {
    const char* name;
    uint8_t ch, scan;
    uint8_t shiftedCh, shiftedScan;
};

// Names must be lower case here, since KeyForName lowers its input before comparing.
constexpr NamedKey kNamedKeys[] = {
    {"enter", 13, 28, 13, 28},    {"esc", 27, 1, 27, 1},        {"backspace", 8, 14, 8, 14},
    {"tab", 9, 15, 0, 15},        {"space", ' ', 57, ' ', 57},  {"up", 0, 72, 0, 72},
    {"down", 0, 80, 0, 80},       {"left", 0, 75, 0, 75},       {"right", 0, 77, 0, 77},
    {"home", 0, 71, 0, 71},       {"end", 0, 79, 0, 79},        {"pgup", 0, 73, 0, 73},
    {"pgdn", 0, 81, 0, 81},       {"insert", 0, 82, 0, 82},     {"delete", 0, 83, 0, 83},
    {"f1", 0, 59, 0, 84},         {"f2", 0, 60, 0, 85},         {"f3", 0, 61, 0, 86},
    {"f4", 0, 62, 0, 87},         {"f5", 0, 63, 0, 88},         {"f6", 0, 64, 0, 89},
    {"f7", 0, 65, 0, 90},         {"f8", 0, 66, 0, 91},         {"f9", 0, 67, 0, 92},
    {"f10", 0, 68, 0, 93},
};

}  // namespace

std::optional<KeyStroke> KeyForCharacter(char c) {
    for (const CharacterKey& key : kCharacterKeys) {
        // The plain column is tested first, so a blank, which is in both columns, comes without
        // Shift. 'A' matches the shifted one and gives 65, scan 30, kLeftShift.
        if (key.plain == c) return KeyStroke{static_cast<uint8_t>(c), key.scan, 0};
        if (key.shifted == c) return KeyStroke{static_cast<uint8_t>(c), key.scan, kLeftShift};
    }
    return std::nullopt;
}

char ShiftedCharacter(char c) {
    // Searches the plain column only, so '!' is not found and comes back as it is.
    for (const CharacterKey& key : kCharacterKeys)
        if (key.plain == c) return key.shifted;
    return c;
}

uint8_t ScanCodeOfCharacter(char c) {
    const std::optional<KeyStroke> key = KeyForCharacter(c);
    // 0 can mean no key because no table entry has scan code 0.
    return key ? key->scan : 0;
}

std::optional<KeyStroke> KeyForName(std::string_view name, bool withShift) {
    std::string lower(name);
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF, which
    // a plain char above 127 could become.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedKey& key : kNamedKeys) {
        if (lower != key.name) continue;
        // The Shift bit is set even where both forms are equal, as for "up".
        if (withShift) return KeyStroke{key.shiftedCh, key.shiftedScan, kLeftShift};
        return KeyStroke{key.ch, key.scan, 0};
    }
    return std::nullopt;
}
