// Host time and the clock's ticks within it.
#pragma once

#include <cstdint>

// Host time counts cycles of the PC timer's input clock, 1193182 per second,
// from a midnight of the host's choosing; one clock tick is 65536 cycles.
using HostTime = int64_t;
constexpr HostTime TIMER_HZ = 1193182;
constexpr HostTime TICK_CYCLES = 65536;

// The tick count goes back to 0 at midnight; the day's last tick is cut short.
constexpr HostTime DAY_CYCLES = 86400 * TIMER_HZ;
constexpr int64_t TICKS_PER_DAY = (DAY_CYCLES + TICK_CYCLES - 1) / TICK_CYCLES;

// Clock ticks numbered on from one day to the next, and where each begins.
int64_t tickIndex(HostTime t);
HostTime tickStart(int64_t index);

// The start of the tick after the one holding host time t.
HostTime nextTickStart(HostTime t);

// Where n ticks from host time t end, as a script's "ticks N" line runs: the
// start of the n-th tick after the one holding t; t itself for none.
HostTime afterTicks(HostTime t, int64_t n);

// The ticks begun from host time from to host time to.
int64_t ticksBetween(HostTime from, HostTime to);

// What the clock reads at host time t: seconds since midnight, in steps of one tick.
float clockSecondsAt(HostTime t);
