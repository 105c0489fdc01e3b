/*
 * Converts between nanosecond spans and timer cycles in integer arithmetic.
 */
#include "platform/paced/wall_time.h"

namespace {
constexpr int64_t NS_PER_SECOND = 1'000'000'000;
}

HostTime cyclesIn(std::chrono::nanoseconds span) {
    const int64_t ns = span.count();
    return ns / NS_PER_SECOND * TIMER_HZ + ns % NS_PER_SECOND * TIMER_HZ / NS_PER_SECOND;
}

std::chrono::nanoseconds spanOf(HostTime cycles) {
    // Rounds up, so a wait this long never ends before the cycles have passed.
    return std::chrono::nanoseconds(cycles / TIMER_HZ * NS_PER_SECOND +
                                    (cycles % TIMER_HZ * NS_PER_SECOND + TIMER_HZ - 1) / TIMER_HZ);
}
