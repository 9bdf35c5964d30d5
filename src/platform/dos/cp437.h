// The PC's code page 437, as the text screen and the start-up pages use it.
#pragma once
#include <cstdint>

namespace dos {
// The Unicode character that shows code-page-437 character ch (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t ch);
// The code-page-437 character for a Unicode character; -1 when there is none.
int UnicodeToCp437(char32_t ch);
}  // namespace dos
