#include "network/input_delay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "network/wire.h"

namespace {

constexpr std::chrono::microseconds SCHEDULING_ALLOWANCE{2000};

}  // namespace

// Keys typed during tick t leave at the start of t + 1, in as many copies as
// planned, and again at every tick start until the other acknowledges them;
// they are needed at the start of t + D, half a round trip after each
// sending. The round trip taken is the second longest measured, or the
// ninth tenth of many (the longest few waited on a busy machine, not on the
// link), and half of it again is kept for jitter. Each
// sending that arrives in time is a chance; the keys come late only when
// every copy of every chance is lost. Where messages are lost, the sending
// at the very tick start they are needed at is no chance: its copies go
// together and arrive as the tick starts, so that any jitter delays them
// all.
LinkPlan planFor(std::span<const std::chrono::microseconds> roundTrips, double loss, std::optional<int> fixedDelay) {
    if (roundTrips.empty()) return {fixedDelay.value_or(MAX_INPUT_DELAY), MAX_COPIES};
    std::vector<std::chrono::microseconds> sorted(roundTrips.begin(), roundTrips.end());
    std::sort(sorted.begin(), sorted.end());
    const auto roundTrip = sorted[sorted.size() >= 2 ? std::min(sorted.size() - 2, sorted.size() * 9 / 10) : 0];
    const auto late = std::max(std::chrono::microseconds{0}, roundTrip * 3 / 4 + SCHEDULING_ALLOWANCE - UNSEEN_WAIT);
    const double lateTicks = static_cast<double>(late.count()) / static_cast<double>(TICK_LENGTH.count());
    const double lost = std::clamp(loss, 0.0, 1.0);
    for (int delay = fixedDelay.value_or(1); delay <= fixedDelay.value_or(MAX_INPUT_DELAY); ++delay) {
        const int chances = lost > 0 ? delay - std::max(1, static_cast<int>(std::ceil(lateTicks)))
                                     : static_cast<int>(std::floor(delay - lateTicks));
        if (chances < 1) continue;
        for (int copies = 1; copies <= MAX_COPIES; ++copies)
            if (std::pow(lost, copies * chances) * STALL_ODDS < 1) return {delay, copies};
    }
    return {fixedDelay.value_or(MAX_INPUT_DELAY), MAX_COPIES};
}
