// The lockstep of two machines' keys, tick by tick. Each machine's keys
// typed during tick t fall due at tick t + the input delay; a machine starts
// tick t only once it holds both machines' keys for t, and hands the game
// the host's (the left player's) before the guest's. Ticks count from the one
// the game starts in, tick 0; the first input-delay ticks hold no keys.
//
// Everything the other machine sends is checked against what it may send at
// this point of the game; a refusal says what was wrong.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "network/wire.h"

// Every this many ticks each machine sends a hash of its game state.
constexpr uint32_t HASH_PERIOD = 64;

class Lockstep {
public:
    Lockstep(int16_t localPlayer, int inputDelay);

    int16_t localPlayer() const { return local.player; }
    int inputDelay() const { return delay; }
    uint32_t presentTick() const { return present; }

    // A key typed on this machine during the tick in progress; false when it
    // is the other player's command.
    bool type(KeyPress key);
    // This machine will type nothing more.
    void endTyping() { typingEnded = true; }
    bool typingHasEnded() const { return typingEnded; }

    // The clock has reached the start of the next tick: the keys typed during
    // the tick left, as the batch to send.
    KeyBatch leaveTick();

    // A batch from the other machine: nothing when it is accepted, or what is
    // wrong with it. A copy of one already here is passed over, and so is a
    // spare copy (sent again beside later ones, against loss) of one that is
    // not due yet: the reliable stream brings every batch in order.
    std::optional<std::string> receive(const KeyBatch& batch, bool spare = false);

    // Both machines' keys for the present tick are here.
    bool ready() const;
    // The present tick's keys, the host's then the guest's; once, when ready.
    std::vector<KeyPress> takeKeys();
    // Both machines had ended their typing by the present tick: the run's
    // last tick on both, as each sees the same batches. When ready.
    bool bothEnded() const;
    // Keys typed on this machine that have not reached the game yet.
    bool typedKeysOnTheirWay() const { return localKeysAhead > 0 || !open.empty(); }

    // This machine's state hash at a tick, and the other's: nothing when
    // accepted, or what is wrong with it. differingTick: the first tick at
    // which both are known and differ.
    void localHash(StateHash hash);
    std::optional<std::string> receiveHash(const StateHash& hash);
    std::optional<uint32_t> differingTick() const { return differing; }

private:
    struct Side {
        int16_t player;
        std::deque<KeyBatch> batches;  // due from the present tick on, in order
        uint32_t nextTick;             // of the next batch to come
        bool ended = false;
    };

    void compareHashes();

    int delay;
    uint32_t present = 0;
    Side local, remote;
    std::vector<KeyPress> open;  // typed during the tick in progress
    int64_t localKeysAhead = 0;  // in local batches not yet taken
    bool typingEnded = false;
    std::map<uint32_t, uint64_t> localHashes, remoteHashes;
    uint32_t nextRemoteHash = HASH_PERIOD;
    std::optional<uint32_t> differing;
};
