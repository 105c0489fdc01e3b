// The time-of-day clock: seconds since midnight, in steps of one timer tick.
#pragma once

#include "platform/host.h"

// The tick count goes back to 0 at midnight; the day's last tick is cut short.
constexpr HostTime DAY_CYCLES = 86400 * TIMER_HZ;
constexpr int64_t TICKS_PER_DAY = (DAY_CYCLES + TICK_CYCLES - 1) / TICK_CYCLES;

float clockSeconds();

// What clockSeconds reads at host time t, without touching the polling rules.
float clockSecondsAt(HostTime t);

// Clock ticks numbered on from one day to the next, and where each begins.
int64_t tickIndex(HostTime t);
HostTime tickStart(int64_t index);

// The start of the tick after the one holding host time t.
HostTime nextTickStart(HostTime t);

// Forget the polling history (a fresh run).
void resetClock();
