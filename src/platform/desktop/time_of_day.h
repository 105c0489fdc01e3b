// The local time of day, in the host's timer cycles.
#pragma once

#include <chrono>

#include "platform/host/host_time.h"

// Cycles since local midnight at the wall moment.
HostTime localTimeOfDay(std::chrono::system_clock::time_point wall);
