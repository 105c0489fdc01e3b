/*
 * Converts between host time and tick numbers that run on across midnight.
 */
#include "platform/host/host_time.h"

// Days are counted apart because 1573043 ticks make a day and the last lasts only 44288 cycles.
int64_t tickIndex(HostTime t) { return t / DAY_CYCLES * TICKS_PER_DAY + t % DAY_CYCLES / TICK_CYCLES; }

HostTime tickStart(int64_t index) {
    return index / TICKS_PER_DAY * DAY_CYCLES + index % TICKS_PER_DAY * TICK_CYCLES;
}

HostTime nextTickStart(HostTime t) { return afterTicks(t, 1); }

// Zero ticks must leave t unrounded, even in mid-tick.
HostTime afterTicks(HostTime t, int64_t n) { return n == 0 ? t : tickStart(tickIndex(t) + n); }

int64_t ticksBetween(HostTime from, HostTime to) { return tickIndex(to) - tickIndex(from); }

float clockSecondsAt(HostTime t) {
    const int64_t tickOfDay = tickIndex(t) % TICKS_PER_DAY;
    return static_cast<float>(static_cast<double>(tickOfDay) * TICK_CYCLES / TIMER_HZ);
}
