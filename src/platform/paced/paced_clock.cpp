#include "platform/paced/paced_clock.h"

#include <algorithm>
#include <limits>

namespace {

// A game this far behind the wall clock (the machine was suspended, the window
// system stalled) is not caught up in a burst of play: the lag is forgiven.
constexpr std::chrono::seconds FORGIVEN_LAG{1};

}  // namespace

PacedClock::PacedClock(HostTime start, SteadyTime startedAt, Delivery deliverKeys, Ending ending)
    : presentTime(start), anchorTime(start), anchorWall(startedAt), deliver(std::move(deliverKeys)),
      end(std::move(ending)) {}

SteadyTime PacedClock::wallAt(HostTime t) const {
    if (t <= anchorTime) return anchorWall;
    return anchorWall + spanOf(t - anchorTime);
}

HostTime PacedClock::gameTimeAt(SteadyTime at) const {
    if (at <= anchorWall) return anchorTime;
    return anchorTime + cyclesIn(at - anchorWall);
}

void PacedClock::gateBy(TickGate& tickGate, Stopped stopped) {
    gate = &tickGate;
    gateStopped = std::move(stopped);
    startTick = lastGatedTick = tickIndex(presentTime);
}

void PacedClock::keyTyped(KeyPress key, SteadyTime at) {
    if (gate) {
        gate->typed(key);
        return;
    }
    const HostTime typedAt = timeHeld ? presentTime : std::max(presentTime, gameTimeAt(at));
    HostTime moment = nextTickStart(typedAt);
    if (!pending.empty()) moment = std::max(moment, pending.back().moment);
    pending.push_back({moment, key});
}

void PacedClock::keyDueAt(KeyPress key, HostTime moment) {
    if (!pending.empty()) moment = std::max(moment, pending.back().moment);
    pending.push_back({std::max(moment, presentTime), key});
}

void PacedClock::resume(SteadyTime at) {
    timeHeld = heldForDrawing = false;
    anchorTime = presentTime;
    anchorWall = at;
}

void PacedClock::endAt(HostTime moment, bool atOnce) {
    endMoment = std::max(moment, presentTime);
    endAtOnce = atOnce;
}

bool PacedClock::deliverDueKeys() {
    dueNow.clear();
    while (!pending.empty() && pending.front().moment <= presentTime) {
        dueNow.push_back(pending.front().key);
        pending.pop_front();
    }
    if (dueNow.empty()) return false;
    deliver(presentTime, dueNow);
    return true;
}

// Moves the game's time on, stopping at every moment on the way at which keys
// fall due, each once the wall clock has reached it.
void PacedClock::run(WallClock& wall, std::optional<HostTime> deadline, bool wakeOnKey) {
    auto paced = [&] { return !unpaced && !(endMoment && endAtOnce); };
    if (paced() && heldForDrawing) resume(wall.wallNow());
    if (paced() && !timeHeld && wall.wallNow() - wallAt(presentTime) > FORGIVEN_LAG) resume(wall.wallNow());
    while (true) {
        if (paced()) wall.handleEvents();
        HostTime stop = deadline.value_or(std::numeric_limits<HostTime>::max());
        if (!pending.empty()) stop = std::min(stop, pending.front().moment);
        if (endMoment) stop = std::min(stop, *endMoment);
        if (gate) stop = std::min(stop, nextTickStart(presentTime));
        if (paced()) {
            if (timeHeld || stop == std::numeric_limits<HostTime>::max()) {
                wall.waitWall(std::nullopt);
                continue;
            }
            const SteadyTime due = wallAt(stop);
            if (wall.wallNow() < due) {
                wall.waitWall(due);
                continue;
            }
        }
        presentTime = std::max(presentTime, stop);
        const bool delivered = (gate && passGate(wall)) || deliverDueKeys();
        if (endMoment && presentTime >= *endMoment) end();
        if (delivered && wakeOnKey) return;
        if (deadline && presentTime >= *deadline) return;
    }
}

bool PacedClock::passGate(WallClock& wall) {
    const int64_t tick = tickIndex(presentTime);
    if (presentTime != tickStart(tick) || tick <= lastGatedTick) return false;
    lastGatedTick = tick;
    const SteadyTime asked = wall.wallNow();
    TickKeys due = gate->keysAt(tick - startTick);
    if (due.stop) gateStopped(*due.stop);
    // A wait for the other machine is held time: the game goes on from where
    // it stood, not in a burst to catch up.
    if (!timeHeld && wall.wallNow() - asked > spanOf(TICK_CYCLES)) resume(wall.wallNow());
    if (due.keys.empty()) return false;
    deliver(presentTime, due.keys);
    return true;
}

void PacedClock::runUntil(WallClock& wall, HostTime deadline, bool wakeOnKey) { run(wall, deadline, wakeOnKey); }

void PacedClock::runUntilKeys(WallClock& wall) { run(wall, std::nullopt, true); }
