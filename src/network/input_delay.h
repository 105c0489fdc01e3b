// The input delay "auto" chooses from the round trips measured while
// connecting: the smallest that lets each machine's keys for a tick arrive
// before the other machine starts that tick, at least 1.
#pragma once

#include <chrono>
#include <span>

// The game's tick, about 1/18.2 s.
constexpr std::chrono::microseconds TICK_LENGTH{54925};

int inputDelayFor(std::span<const std::chrono::microseconds> roundTrips);
