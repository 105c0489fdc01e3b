// The headless host: a virtual clock that moves only while the game waits,
// and a timeline of steps that type keys and act at the moments it names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/host/tick_gate.h"

// Thrown out of the game when the run must stop: the timeline has ended, or a
// check failed. The runner exits with the status.
struct RunStopped {
    int exitStatus;
};

// One step of a run's timeline, taken in order as the program waits.
struct RunStep {
    enum Kind {
        TYPE,   // type the keys at this moment
        TICKS,  // let the program run to the start of the ticks-th tick from now
        IDLE,   // let the program run until it waits for a key that no typed key has ended
        CALL,   // call at this moment; also after the program has ended
    };
    Kind kind;
    std::string label;           // names the step in messages
    std::vector<KeyPress> keys;  // TYPE
    int64_t ticks = 0;           // TICKS
    std::function<void()> call;  // CALL; may stop the run by throwing RunStopped
};

using Timeline = std::vector<RunStep>;

// A timeline given one step at a time, as the run comes to it; nothing at its
// end, and nothing again whenever asked after that.
using StepSource = std::function<std::optional<RunStep>()>;

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(HostTime start = 36000 * TIMER_HZ);

    // The timeline runs as the game waits. With stopAtEnd the run stops when
    // the last step has run (the runner); without, time simply goes on (tests).
    void setTimeline(Timeline timeline, bool stopAtEnd);
    void setTimeline(StepSource steps, bool stopAtEnd);

    // Play in lockstep through the gate: typed keys go to it, the keys that
    // reach the game come from it at tick starts, each group told to the
    // watcher; the end of the timeline ends only this machine's typing, and
    // the run stops where the gate says.
    using KeysWatcher = std::function<void(HostTime moment, std::span<const KeyPress> keys)>;
    void playInLockstep(TickGate& gate, KeysWatcher watcher);

    // After the program has ended: the remaining CALL steps.
    void finishTimeline();

    // Type keys now, as the timeline's TYPE steps do.
    void type(std::initializer_list<KeyPress> keys);

    // Let virtual time run to the start of the n-th tick from now.
    void runTicks(int64_t n);

    // The virtual moment the host stands at, without running steps due there.
    HostTime presentMoment() const { return presentTime; }
    int64_t ticksSinceStart() const;
    const std::vector<Tone>& tonesBegun() const { return tonesSoFar; }

    HostTime now() override;
    void pollEvents() override;
    void sleepUntil(HostTime deadline, bool wakeOnKey) override;
    void waitForKeyEvent() override;
    void waitForKeyEventUntil(HostTime deadline) override;
    void playTones(std::span<const Tone> tones) override;

private:
    // FREE: the timeline has ended, time runs on (in lockstep only).
    enum class Barrier { NONE, TICKS, IDLE, FREE };

    void runDueSteps();
    void runStep(const RunStep& step);
    void stopRun(int status);
    void pressTypedKey(KeyPress key);
    void advanceTo(HostTime moment, bool wakeOnKey);
    void moveTo(HostTime moment);
    bool idleReached() const;

    HostTime startTime;
    HostTime presentTime;
    StepSource nextStep;
    std::string lastLabel;  // of the step taken last
    bool stopAtTimelineEnd = false;
    Barrier barrier = Barrier::NONE;
    HostTime barrierTime = 0;  // TICKS: the moment; IDLE: the moment to give up
    bool inKeyWait = false;    // waitForKey waits and no typed key has ended it
    uint64_t keysTyped = 0;
    std::vector<Tone> tonesSoFar;
    TickGate* gate = nullptr;
    KeysWatcher keysWatcher;
    int64_t lastGatedTick = 0;  // the tick whose start last took the gate's keys
};
