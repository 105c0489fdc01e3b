// The headless host: a virtual clock that moves only while the game waits,
// keys typed by a script, screenshots and state written on the script's word.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"

// Thrown out of the game when the run must stop: the script has ended, or a
// check failed. The runner exits with the status.
struct RunStopped {
    int exitStatus;
};

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(HostTime start = 36000 * TIMER_HZ);

    // The script runs as the game waits. With stopAtEnd the run stops when the
    // last line has run (the runner); without, time simply goes on (tests).
    void setScript(Script script, bool stopAtEnd);

    // Write every tone begun, one a line: "frequency_hz sounding_ms silent_ms".
    void setToneLog(std::FILE* log) { toneLog = log; }

    // After the program has ended: the remaining screenshot and state lines.
    void finishScript();

    // Type keys now, as the script's key lines do.
    void type(std::initializer_list<KeyPress> keys);

    // Let virtual time run to the start of the n-th tick from now.
    void runTicks(int64_t n);

    int64_t ticksSinceStart() const;
    const std::vector<Tone>& tonesBegun() const { return tonesSoFar; }

    HostTime now() override;
    void pollEvents() override;
    void sleepUntil(HostTime deadline, bool wakeOnKey) override;
    void waitForKeyEvent() override;
    void playTones(std::span<const Tone> tones) override;

private:
    enum class Barrier { NONE, TICKS, IDLE };

    void runDueLines();
    void runLine(const ScriptLine& line);
    void pressScriptKey(KeyPress key);
    void advanceTo(HostTime moment, bool wakeOnKey);

    HostTime startTime;
    HostTime presentTime;
    Script script;
    std::size_t nextLine = 0;
    bool stopAtScriptEnd = false;
    Barrier barrier = Barrier::NONE;
    HostTime barrierTime = 0;  // TICKS: the moment; IDLE: the moment to give up
    bool inKeyWait = false;    // waitForKey waits and no typed key has ended it
    uint64_t keysTyped = 0;
    std::FILE* toneLog = nullptr;
    std::vector<Tone> tonesSoFar;
};
