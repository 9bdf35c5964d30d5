// The greater and the lesser of two signed 16-bit values.
#pragma once
#include <cstdint>

inline int16_t MAX(int16_t a, int16_t b) { return a > b ? a : b; }
inline int16_t MIN(int16_t a, int16_t b) { return a < b ? a : b; }
