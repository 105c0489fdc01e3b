// The game state as JSON: the screen mode, the clock, the game's record, the
// keys waiting.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/host_time.h"

// now is the host time, ticks the ticks since the run began.
std::string stateJson(HostTime now, int64_t ticks);

// The same, written as OutputFile writes; a failure gives false with "cannot
// write PATH: REASON" in error.
bool writeStateJson(const std::string& path, HostTime now, int64_t ticks, std::string& error);
