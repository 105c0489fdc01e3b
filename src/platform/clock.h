// The time-of-day clock: seconds since midnight, in steps of one timer tick.
#pragma once

#include "platform/host.h"

// The tick counter goes back to 0 at midnight after this many ticks.
constexpr int64_t TICKS_PER_DAY = 0x1800B0;

float clockSeconds();

// What clockSeconds reads at host time t, without touching the polling rules.
float clockSecondsAt(HostTime t);

// The start of the tick after the one holding host time t.
HostTime nextTickStart(HostTime t);

// Forget the polling history (a fresh run).
void resetClock();
