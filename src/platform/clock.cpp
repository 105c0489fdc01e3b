#include "platform/clock.h"

#include "platform/keyboard.h"

namespace {
// Two reads within one tick mean the game is watching the clock: the next read
// lets time run to the next tick, as a real clock would have moved on by then.
int64_t lastReadTick = -1;
int readsInTick = 0;
}  // namespace

int64_t tickIndex(HostTime t) { return t / DAY_CYCLES * TICKS_PER_DAY + t % DAY_CYCLES / TICK_CYCLES; }

HostTime tickStart(int64_t index) {
    return index / TICKS_PER_DAY * DAY_CYCLES + index % TICKS_PER_DAY * TICK_CYCLES;
}

HostTime nextTickStart(HostTime t) { return tickStart(tickIndex(t) + 1); }

float clockSecondsAt(HostTime t) {
    const int64_t tickOfDay = tickIndex(t) % TICKS_PER_DAY;
    return static_cast<float>(static_cast<double>(tickOfDay) * TICK_CYCLES / TIMER_HZ);
}

float clockSeconds() {
    HostTime t = host().now();
    if (tickIndex(t) == lastReadTick && readsInTick >= 2) {
        host().sleepUntil(nextTickStart(t), false);
        t = host().now();
    }
    const int64_t tick = tickIndex(t);
    if (tick == lastReadTick) {
        ++readsInTick;
    } else {
        lastReadTick = tick;
        readsInTick = 1;
    }
    noteClockRead();
    return clockSecondsAt(t);
}

void resetClock() {
    lastReadTick = -1;
    readsInTick = 0;
}
