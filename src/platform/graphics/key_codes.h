// Keys as the program sees them: a character (0 for extended keys), a PC
// scan code and the Shift bits, for a US keyboard layout.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

struct KeyStroke {
    uint8_t ch = 0;
    uint8_t scan = 0;
    uint16_t shift = 0;  // kLeftShift when typed with Shift
};

constexpr uint16_t kLeftShift = 0x0002;

// The key that types a printable ASCII character (Shift included for
// capitals and shifted symbols).
std::optional<KeyStroke> KeyForCharacter(char c);
// A named key: "Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down",
// "Left", "Right", "Home", "End", "PgUp", "PgDn", "Insert", "Delete",
// "F1".."F10" (any letter case); withShift gives its shifted form.
std::optional<KeyStroke> KeyForName(std::string_view name, bool withShift);
// What the key typing c types with Shift held ('a' -> 'A', '3' -> '#'); c
// itself when it is already shifted or has no key.
char ShiftedCharacter(char c);
// The scan code of the key that types c unshifted or shifted (0 when none).
uint8_t ScanCodeOfCharacter(char c);
