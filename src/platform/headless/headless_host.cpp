#include "platform/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/headless/capture.h"

namespace {
constexpr int64_t IDLE_LIMIT_TICKS = 1'000'000;
}

HeadlessHost::HeadlessHost(HostTime start) : startTime(start), presentTime(start) {}

void HeadlessHost::setScript(Script newScript, bool stopAtEnd) {
    script = std::move(newScript);
    nextLine = 0;
    stopAtScriptEnd = stopAtEnd;
    barrier = Barrier::NONE;
}

int64_t HeadlessHost::ticksSinceStart() const {
    return tickIndex(presentTime) - tickIndex(startTime);
}

void HeadlessHost::pressScriptKey(KeyPress key) {
    ++keysTyped;
    inKeyWait = false;
    pressKey(key);
}

void HeadlessHost::type(std::initializer_list<KeyPress> keys) {
    for (KeyPress key : keys) pressScriptKey(key);
}

void HeadlessHost::runLine(const ScriptLine& line) {
    switch (line.kind) {
    case ScriptLine::KEY:
        for (KeyPress key : line.keys) pressScriptKey(key);
        break;
    case ScriptLine::TICKS:
        barrier = Barrier::TICKS;
        barrierTime = tickStart(tickIndex(presentTime) + line.ticks);
        break;
    case ScriptLine::IDLE:
        barrier = Barrier::IDLE;
        barrierTime = tickStart(tickIndex(presentTime) + IDLE_LIMIT_TICKS);
        break;
    case ScriptLine::SCREENSHOT:
        if (!writeScreenshot(line.file)) {
            std::fprintf(stderr, "line %d: cannot write screenshot %s\n", line.number, line.file.c_str());
            throw RunStopped{1};
        }
        break;
    case ScriptLine::STATE:
        if (!writeStateJson(line.file, presentTime, ticksSinceStart())) {
            std::fprintf(stderr, "line %d: cannot write state %s\n", line.number, line.file.c_str());
            throw RunStopped{1};
        }
        break;
    }
}

// Run every line that is due at the present moment, up to the first that
// waits for a later moment or for the program to wait for a key.
void HeadlessHost::runDueLines() {
    while (true) {
        if (barrier == Barrier::TICKS && presentTime < barrierTime) return;
        if (barrier == Barrier::IDLE && !inKeyWait) {
            if (presentTime < barrierTime) return;
            std::fprintf(stderr, "line %d: idle: the program has not waited for a key in %lld ticks\n",
                         script[nextLine - 1].number, static_cast<long long>(IDLE_LIMIT_TICKS));
            throw RunStopped{3};
        }
        barrier = Barrier::NONE;
        if (nextLine == script.size()) {
            if (stopAtScriptEnd) throw RunStopped{0};
            return;
        }
        runLine(script[nextLine++]);
    }
}

void HeadlessHost::finishScript() {
    for (; nextLine < script.size(); ++nextLine) {
        const ScriptLine& line = script[nextLine];
        if (line.kind == ScriptLine::SCREENSHOT || line.kind == ScriptLine::STATE) runLine(line);
    }
}

HostTime HeadlessHost::now() {
    runDueLines();
    return presentTime;
}

void HeadlessHost::pollEvents() { runDueLines(); }

// Move the virtual clock on to the moment, stopping at every moment on the
// way at which the script has lines due; with wakeOnKey, stop at a typed key.
void HeadlessHost::advanceTo(HostTime moment, bool wakeOnKey) {
    runDueLines();
    const uint64_t keysBefore = keysTyped;
    while (presentTime < moment && !(wakeOnKey && keysTyped != keysBefore)) {
        HostTime next = moment;
        if (barrier != Barrier::NONE && barrierTime < next) next = barrierTime;
        presentTime = std::max(presentTime, next);
        runDueLines();
    }
}

void HeadlessHost::sleepUntil(HostTime deadline, bool wakeOnKey) { advanceTo(deadline, wakeOnKey); }

void HeadlessHost::waitForKeyEvent() {
    const uint64_t keysBefore = keysTyped;
    inKeyWait = true;
    runDueLines();
    while (keysTyped == keysBefore) {
        if (barrier != Barrier::TICKS) {
            // Nothing left in the script can type a key.
            inKeyWait = false;
            std::fprintf(stderr, "the program waits for a key that the script never types\n");
            throw RunStopped{4};
        }
        presentTime = std::max(presentTime, barrierTime);
        runDueLines();
    }
    inKeyWait = false;
}

void HeadlessHost::playTones(std::span<const Tone> tones) {
    // Boundaries are rounded from the tune's start, so its length is exact.
    const HostTime tuneStart = now();
    double elapsed = 0.0;
    auto at = [&](double seconds) { return tuneStart + std::llround(seconds * TIMER_HZ); };
    for (const Tone& tone : tones) {
        tonesSoFar.push_back(tone);
        if (toneLog)
            std::fprintf(toneLog, "%.3f %.3f %.3f\n", tone.frequencyHz, tone.soundingSeconds * 1000.0,
                         tone.silentSeconds * 1000.0);
        elapsed += tone.soundingSeconds;
        advanceTo(at(elapsed), false);
        elapsed += tone.silentSeconds;
        advanceTo(at(elapsed), false);
    }
}

void HeadlessHost::runTicks(int64_t n) { advanceTo(tickStart(tickIndex(presentTime) + n), false); }
