/*
 * Holds the one host the platform services run on, and turns a tune's tone lengths into moments on
 * the host's clock.
 */
#include "platform/host/host.h"

#include <cassert>
#include <cmath>

namespace {
Host* installedHost = nullptr;
}

// Only the address is kept, so the host must outlive its use.
void useHost(Host& newHost) { installedHost = &newHost; }

Host& host() {
    assert(installedHost && "useHost must be called before the services are used");
    return *installedHost;
}

std::vector<HostTime> toneBoundaries(std::span<const Tone> tones) {
    std::vector<HostTime> boundaries;
    boundaries.reserve(tones.size() * 2);
    double elapsed = 0.0;
    for (const Tone& tone : tones) {
        elapsed += tone.soundingSeconds;
        // 0.5 s sounding, then 0.25 s silent, gives 596591 and 894887.
        boundaries.push_back(std::llround(elapsed * TIMER_HZ));
        elapsed += tone.silentSeconds;
        boundaries.push_back(std::llround(elapsed * TIMER_HZ));
    }
    return boundaries;
}
