#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
constexpr int64_t IDLE_LIMIT_TICKS = 1'000'000;
}

HeadlessHost::HeadlessHost(HostTime start) : startTime(start), presentTime(start) {}

void HeadlessHost::setTimeline(Timeline timeline, bool stopAtEnd) {
    auto steps = std::make_shared<Timeline>(std::move(timeline));
    setTimeline(
        [steps, taken = std::size_t{0}]() mutable -> std::optional<RunStep> {
            if (taken == steps->size()) return std::nullopt;
            return std::move((*steps)[taken++]);
        },
        stopAtEnd);
}

void HeadlessHost::setTimeline(StepSource steps, bool stopAtEnd) {
    nextStep = std::move(steps);
    lastLabel.clear();
    stopAtTimelineEnd = stopAtEnd;
    barrier = Barrier::NONE;
}

int64_t HeadlessHost::ticksSinceStart() const {
    return ticksBetween(startTime, presentTime);
}

void HeadlessHost::playInLockstep(TickGate& lockstep, KeysWatcher watcher) {
    gate = &lockstep;
    keysWatcher = std::move(watcher);
    lastGatedTick = tickIndex(presentTime);
}

void HeadlessHost::pressTypedKey(KeyPress key) {
    if (gate) {
        gate->typed(key);
        return;
    }
    ++keysTyped;
    inKeyWait = false;
    pressKey(key);
}

void HeadlessHost::type(std::initializer_list<KeyPress> keys) {
    for (KeyPress key : keys) pressTypedKey(key);
}

void HeadlessHost::runStep(const RunStep& step) {
    switch (step.kind) {
    case RunStep::TYPE:
        for (KeyPress key : step.keys) pressTypedKey(key);
        break;
    case RunStep::TICKS:
        barrier = Barrier::TICKS;
        barrierTime = afterTicks(presentTime, step.ticks);
        break;
    case RunStep::IDLE:
        barrier = Barrier::IDLE;
        barrierTime = afterTicks(presentTime, IDLE_LIMIT_TICKS);
        break;
    case RunStep::CALL:
        try {
            step.call();
        } catch (const RunStopped& stop) {
            stopRun(stop.exitStatus);
        }
        break;
    }
}

// In lockstep a run that must stop plays on, its script done, to the tick
// start where the gate stops both machines' games alike.
void HeadlessHost::stopRun(int status) {
    if (!gate) throw RunStopped{status};
    gate->leave(status);
    barrier = Barrier::FREE;
}

// The program waits for a key that no key has ended, and in lockstep no key
// typed here is still on its way to it.
bool HeadlessHost::idleReached() const { return inKeyWait && !(gate && gate->typedKeysOnTheirWay()); }

// Run every step that is due at the present moment, up to the first that
// waits for a later moment or for the program to wait for a key.
void HeadlessHost::runDueSteps() {
    while (true) {
        if (barrier == Barrier::FREE) return;
        if (barrier == Barrier::TICKS && presentTime < barrierTime) return;
        if (barrier == Barrier::IDLE && !idleReached()) {
            if (presentTime < barrierTime) return;
            std::fprintf(stderr, "%s: idle: the program has not waited for a key in %lld ticks\n",
                         lastLabel.c_str(), static_cast<long long>(IDLE_LIMIT_TICKS));
            stopRun(3);
            return;
        }
        barrier = Barrier::NONE;
        std::optional<RunStep> step = nextStep ? nextStep() : std::nullopt;
        if (!step) {
            if (gate) {
                gate->typingEnded();
                barrier = Barrier::FREE;
                return;
            }
            if (stopAtTimelineEnd) throw RunStopped{0};
            return;
        }
        lastLabel = std::move(step->label);
        runStep(*step);
    }
}

void HeadlessHost::finishTimeline() {
    if (!nextStep) return;
    while (std::optional<RunStep> step = nextStep())
        if (step->kind == RunStep::CALL) runStep(*step);
}

HostTime HeadlessHost::now() {
    runDueSteps();
    return presentTime;
}

void HeadlessHost::pollEvents() { runDueSteps(); }

// The clock moves on to the moment; in lockstep, at a tick start, the keys
// due there reach the game before any step of the timeline runs.
void HeadlessHost::moveTo(HostTime moment) {
    presentTime = std::max(presentTime, moment);
    if (!gate || presentTime != tickStart(tickIndex(presentTime)) || tickIndex(presentTime) <= lastGatedTick) return;
    lastGatedTick = tickIndex(presentTime);
    TickKeys due = gate->keysAt(lastGatedTick - tickIndex(startTime));
    if (due.stop) throw RunStopped{*due.stop};
    if (due.keys.empty()) return;
    keysTyped += due.keys.size();
    inKeyWait = false;
    for (KeyPress key : due.keys) pressKey(key);
    if (keysWatcher) keysWatcher(presentTime, due.keys);
}

// Move the virtual clock on to the moment, stopping at every moment on the
// way at which the timeline has steps due (in lockstep, at every tick start);
// with wakeOnKey, stop at a typed key.
void HeadlessHost::advanceTo(HostTime moment, bool wakeOnKey) {
    runDueSteps();
    const uint64_t keysBefore = keysTyped;
    while (presentTime < moment && !(wakeOnKey && keysTyped != keysBefore)) {
        HostTime next = moment;
        if ((barrier == Barrier::TICKS || barrier == Barrier::IDLE) && barrierTime < next) next = barrierTime;
        if (gate) next = std::min(next, nextTickStart(presentTime));
        moveTo(next);
        runDueSteps();
    }
}

void HeadlessHost::sleepUntil(HostTime deadline, bool wakeOnKey) { advanceTo(deadline, wakeOnKey); }

void HeadlessHost::waitForKeyEvent() {
    const uint64_t keysBefore = keysTyped;
    inKeyWait = true;
    runDueSteps();
    while (keysTyped == keysBefore) {
        if (gate) {
            // The other machine may type it: the clock runs on, tick by tick.
            moveTo(nextTickStart(presentTime));
            runDueSteps();
            continue;
        }
        if (barrier != Barrier::TICKS) {
            // Nothing left in the timeline can type a key.
            inKeyWait = false;
            std::fprintf(stderr, "the program waits for a key that the script never types\n");
            throw RunStopped{4};
        }
        moveTo(barrierTime);
        runDueSteps();
    }
    inKeyWait = false;
}

// A wait for a key that ends by itself: an idle step ends at it as at any
// key wait, and the script need not type a key.
void HeadlessHost::waitForKeyEventUntil(HostTime deadline) {
    const uint64_t keysBefore = keysTyped;
    inKeyWait = true;
    runDueSteps();
    if (keysTyped == keysBefore) advanceTo(deadline, true);
    inKeyWait = false;
}

void HeadlessHost::playTones(std::span<const Tone> tones) {
    const HostTime tuneStart = now();
    const std::vector<HostTime> boundaries = toneBoundaries(tones);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const Tone& tone = tones[i];
        tonesSoFar.push_back(tone);
        advanceTo(tuneStart + boundaries[2 * i], false);
        advanceTo(tuneStart + boundaries[2 * i + 1], false);
    }
}

void HeadlessHost::runTicks(int64_t n) { advanceTo(afterTicks(presentTime, n), false); }
