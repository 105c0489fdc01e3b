#include "platform/host/host_time.h"

int64_t tickIndex(HostTime t) { return t / DAY_CYCLES * TICKS_PER_DAY + t % DAY_CYCLES / TICK_CYCLES; }

HostTime tickStart(int64_t index) {
    return index / TICKS_PER_DAY * DAY_CYCLES + index % TICKS_PER_DAY * TICK_CYCLES;
}

HostTime nextTickStart(HostTime t) { return tickStart(tickIndex(t) + 1); }

float clockSecondsAt(HostTime t) {
    const int64_t tickOfDay = tickIndex(t) % TICKS_PER_DAY;
    return static_cast<float>(static_cast<double>(tickOfDay) * TICK_CYCLES / TIMER_HZ);
}
