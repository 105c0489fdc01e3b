/*
 * Reads the host's time as seconds, first sleeping to the next tick if clockWatched says so.
 */
#include "platform/clock.h"

#include "platform/host/host.h"
#include "platform/internal/polling.h"

float clockSeconds() {
    HostTime t = host().now();
    if (clockWatched(tickIndex(t))) {
        host().sleepUntil(nextTickStart(t), false);
        // Read again, so that the count and the result both use the moment after the sleep.
        t = host().now();
    }
    countClockRead(tickIndex(t));
    return clockSecondsAt(t);
}
