#include "platform/clock.h"

#include "platform/keyboard.h"

namespace {
// Two reads within one tick mean the game is watching the clock: the next read
// lets time run to the next tick, as a real clock would have moved on by then.
int64_t lastReadTick = -1;
int readsInTick = 0;
}  // namespace

float clockSecondsAt(HostTime t) {
    const int64_t tickOfDay = (t / TICK_CYCLES) % TICKS_PER_DAY;
    return static_cast<float>(static_cast<double>(tickOfDay) * TICK_CYCLES / TIMER_HZ);
}

HostTime nextTickStart(HostTime t) { return (t / TICK_CYCLES + 1) * TICK_CYCLES; }

float clockSeconds() {
    HostTime t = host().now();
    if (t / TICK_CYCLES == lastReadTick && readsInTick >= 2) {
        host().sleepUntil(nextTickStart(t), false);
        t = host().now();
    }
    const int64_t tick = t / TICK_CYCLES;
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
