/*
 * Scales the steady clock's milliseconds to ticks: 1000 ms make 18 after rounding down.
 */
#include "platform/dos/clock.h"

#include <chrono>

namespace dos {
uint32_t ClockTicks() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms * kTicksPer10Seconds / 10000);
}
}  // namespace dos
