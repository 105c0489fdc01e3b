// The lockstep of two machines' keys, tick by tick. Each machine's keys
// typed during tick t fall due at tick t + the input delay; a machine starts
// tick t only once it holds both machines' keys for t, and hands the game
// the host's (the left player's) before the guest's. Ticks count from the one
// the game starts in, tick 0; the first input-delay ticks hold no keys.
//
// Each machine numbers its batches by the tick they fall due at and sends
// every one of them, in order; which tick a key falls due at is the sender's
// alone to say. So the input delay may change during the game: the host
// plans it, and both take the plan from the same tick on. A longer delay
// sends empty batches for the ticks it skips; a shorter one holds the keys
// typed back to the next batch not yet sent.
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
// How far ahead of the present tick the other machine's batches may be: it
// may have started ticks up to an input delay ahead, and sends batches up to
// an input delay ahead of its own.
constexpr uint32_t BATCH_WINDOW = 2 * MAX_INPUT_DELAY;
// A plan is announced this many ticks before it counts.
constexpr uint32_t PLAN_NOTICE = 2 * MAX_INPUT_DELAY + 2;

class Lockstep {
public:
    Lockstep(int16_t localPlayer, int inputDelay, int copies = 1);

    int16_t localPlayer() const { return local.player; }
    int inputDelay() const { return inForce.inputDelay; }
    int copies() const { return inForce.copies; }
    uint32_t presentTick() const { return present; }

    // A key typed on this machine during the tick in progress; false when it
    // is the other player's command.
    bool type(KeyPress key);
    // This machine will type nothing more.
    void endTyping() { typingEnded = true; }
    bool typingHasEnded() const { return typingEnded; }

    // The plan this machine follows from its tick on: nothing when taken,
    // or what is wrong with it (not after the last, or too far ahead). One
    // still to come counts at once when the next is taken.
    std::optional<std::string> follow(const Plan& plan);

    // The clock has reached the start of the next tick: the keys typed during
    // the tick left join the batches to send.
    void leaveTick();
    // What this machine sends now (but for the counts): its batches the other
    // has not acknowledged, and its acknowledgement of the other's.
    TickBatches toSend() const;
    // The first tick of this machine's batches the other lacks, and of the
    // batches it has not sent yet.
    uint32_t acknowledgedByOther() const { return acknowledged; }
    uint32_t nextLocalTick() const { return local.nextTick; }

    // A message from the other machine: nothing when it is accepted, or what
    // is wrong with it. Batches already here are passed over.
    std::optional<std::string> receive(const TickBatches& message);

    // This machine stops the game: a last batch, for the first tick it has
    // not sent keys for, says so and why. Both machines play on to that
    // tick, and stop at its start, having played the same ticks.
    void stop(StopReason reason);
    // The game stops at the present tick's start, for this machine's reason
    // or the other's.
    struct Stop {
        StopReason reason;
        bool ours;
    };
    std::optional<Stop> stopsHere() const;

    // Both machines' keys for the present tick are here (or the game stops
    // there by this machine's word).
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
    void addLocalBatch(KeyBatch batch);

    uint32_t firstDue;  // the tick of the first batches
    std::optional<uint32_t> localStop, remoteStop;  // the tick of a side's last batch
    Plan inForce;
    std::optional<Plan> planned;
    uint32_t present = 0;
    Side local, remote;
    std::deque<KeyBatch> unacknowledged;  // from the tick acknowledged on
    uint32_t acknowledged;
    std::vector<KeyPress> open;  // typed since the last batch
    int64_t localKeysAhead = 0;  // in local batches not yet taken
    bool typingEnded = false;
    std::map<uint32_t, uint64_t> localHashes, remoteHashes;
    uint32_t nextRemoteHash = HASH_PERIOD;
    std::optional<uint32_t> differing;
};
