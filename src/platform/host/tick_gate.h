// Keys that reach the game only at tick starts, and only once another
// machine's keys for that tick are known: the lockstep of network play, as a
// host sees it. The host hands it the keys typed here and asks it, at every
// tick start the game's time reaches, for the keys that reach the game there.
#pragma once

#include <optional>
#include <vector>

#include "platform/host/host_time.h"
#include "platform/host/key_queue.h"

struct TickKeys {
    std::vector<KeyPress> keys;  // in the order they reach the game
    // The game's time goes no further: the run ends here with this status
    // (0: both machines are done; otherwise the reason has been told).
    std::optional<int> stop;
};

class TickGate {
public:
    virtual ~TickGate() = default;
    // A key typed on this machine during the tick in progress.
    virtual void typed(KeyPress key) = 0;
    // This machine will type nothing more.
    virtual void typingEnded() = 0;
    // This machine stops the game with the status: the game plays on, typed
    // for by no one here, to the tick start the other machine may already
    // have reached, where keysAt stops it, so that both stop at one tick.
    virtual void leave(int status) = 0;
    // The game's time has reached the start of the tick (numbered from the
    // run's start): the keys due there. Waits for the other machine as long
    // as need be.
    virtual TickKeys keysAt(int64_t tick) = 0;
    // Keys typed here that have not reached the game yet.
    virtual bool typedKeysOnTheirWay() const = 0;
};
