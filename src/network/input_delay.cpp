#include "network/input_delay.h"

#include <algorithm>
#include <vector>

#include "network/wire.h"

namespace {

// A wait for the other machine shorter than this goes unseen (a quarter of a
// display frame): it is not worth a tick of delay.
constexpr std::chrono::microseconds UNSEEN_WAIT{4000};
constexpr std::chrono::microseconds SCHEDULING_ALLOWANCE{2000};

}  // namespace

// Keys typed during tick t leave at the start of t + 1 and are needed at the
// start of t + delay, half a round trip later; the round trip taken is the
// second longest measured (one retransmission aside), and half of it again
// is kept for jitter.
int inputDelayFor(std::span<const std::chrono::microseconds> roundTrips) {
    if (roundTrips.empty()) return MAX_INPUT_DELAY;
    std::vector<std::chrono::microseconds> sorted(roundTrips.begin(), roundTrips.end());
    std::sort(sorted.begin(), sorted.end());
    const auto roundTrip = sorted[sorted.size() >= 2 ? sorted.size() - 2 : 0];
    const auto needed = roundTrip * 3 / 4 + SCHEDULING_ALLOWANCE - UNSEEN_WAIT;
    if (needed <= std::chrono::microseconds{0}) return 1;
    const auto ticks = (needed + TICK_LENGTH - std::chrono::microseconds{1}) / TICK_LENGTH;
    return static_cast<int>(std::min<int64_t>(1 + ticks, MAX_INPUT_DELAY));
}
