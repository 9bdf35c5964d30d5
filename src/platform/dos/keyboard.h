// The keyboard as the BIOS keyboard service reports it: one key as its PC
// scan code in the high byte and its character in the low byte (0 for
// extended keys such as the cursor keys).
#pragma once
#include <cstdint>

namespace dos {
constexpr uint16_t kKeyEsc = 0x011B;
constexpr uint16_t kKeyEnter = 0x1C0D;
constexpr uint16_t kKeyUp = 0x4800;
constexpr uint16_t kKeyDown = 0x5000;
constexpr uint16_t kKeyLeft = 0x4B00;
constexpr uint16_t kKeyRight = 0x4D00;
constexpr uint16_t kKeyHome = 0x4700;
constexpr uint16_t kKeyEnd = 0x4F00;
constexpr uint16_t kKeyPgUp = 0x4900;
constexpr uint16_t kKeyPgDn = 0x5100;

// Waits at most timeoutMs milliseconds (negative: without limit) for a key;
// -1 when none came. Reads the text screen's terminal while it is open,
// otherwise standard input (characters only).
int32_t ReadKey(int32_t timeoutMs);
}  // namespace dos
