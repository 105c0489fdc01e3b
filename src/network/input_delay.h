// The input delay and the copies of each tick's message that "auto"
// chooses, from the round trips measured while connecting and the share of
// messages lost each way, measured while connecting and again during the
// game: the smallest delay (and then the fewest copies) that lets each
// machine's keys for a tick arrive before the other machine starts that tick,
// but for less than one tick in STALL_ODDS.
#pragma once

#include <chrono>
#include <optional>
#include <span>

// The game's tick, about 1/18.2 s.
constexpr std::chrono::microseconds TICK_LENGTH{54925};
// A wait for the other machine shorter than this goes unseen (a quarter of a
// display frame): it is not worth a tick of delay, and it is no stall.
constexpr std::chrono::microseconds UNSEEN_WAIT{4000};
constexpr double STALL_ODDS = 4000;

struct LinkPlan {
    int inputDelay = 1;
    int copies = 1;
    bool operator==(const LinkPlan&) const = default;
};

// loss: the share of messages lost each way, 0 to 1. With a fixed delay,
// only the copies are chosen for it.
LinkPlan planFor(std::span<const std::chrono::microseconds> roundTrips, double loss,
                 std::optional<int> fixedDelay = std::nullopt);
