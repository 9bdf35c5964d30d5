// The PC's clock tick count: about 18.2 ticks a second (55 ms a tick).
#pragma once
#include <cstdint>

namespace dos {
constexpr int kTicksPer10Seconds = 182;
// Ticks counted from an arbitrary start; never goes back.
uint32_t ClockTicks();
}  // namespace dos
