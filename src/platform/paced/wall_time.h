// Wall time on the desktop, and its spans in the host's timer cycles.
#pragma once

#include <chrono>

#include "platform/host/host_time.h"

using SteadyTime = std::chrono::steady_clock::time_point;

// The whole cycles in a wall span, and the shortest span that holds the cycles.
HostTime cyclesIn(std::chrono::nanoseconds span);
std::chrono::nanoseconds spanOf(HostTime cycles);
