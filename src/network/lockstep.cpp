/*
 * Keeps a queue of key batches per player and lets the game advance only through ticks that both
 * queues cover. Typed keys gather in open, leaveTick turns them into a batch for a later tick, and
 * toSend repeats batches until receive sees them acknowledged. At a tick's start, ready comes
 * first, then stopsHere and bothEnded, and takeKeys last, because it removes the front batches the
 * others read. State hashes run beside this and record the first tick that differs.
 */
#include "network/lockstep.h"

#include "network/key_sides.h"

// With an input delay of 3, both queues begin at tick 3 and ticks 0 to 2 need no batch. The class
// declares firstDue first, so it is set before the members that copy it.
Lockstep::Lockstep(int16_t localPlayer, int inputDelay, int copies)
    : firstDue(static_cast<uint32_t>(inputDelay)),
      inForce{0, static_cast<uint8_t>(inputDelay), static_cast<uint8_t>(copies)},
      local{localPlayer, {}, firstDue}, remote{static_cast<int16_t>(1 - localPlayer), {}, firstDue},
      acknowledged(firstDue) {}

bool Lockstep::type(KeyPress key) {
    if (!typableBy(local.player, key) || open.size() == MAX_KEYS_PER_TICK) return false;
    open.push_back(key);
    return true;
}

std::optional<std::string> Lockstep::follow(const Plan& plan) {
    const uint32_t latest = planned ? planned->fromTick : inForce.fromTick;
    if (plan.fromTick <= latest)
        return "a plan for tick " + std::to_string(plan.fromTick) + " after one for tick " + std::to_string(latest);
    if (plan.fromTick > present + PLAN_NOTICE + BATCH_WINDOW)
        return "a plan for tick " + std::to_string(plan.fromTick) + ", too far ahead of tick " + std::to_string(present);
    if (planned) inForce = *planned;
    planned = plan;
    return std::nullopt;
}

void Lockstep::addLocalBatch(KeyBatch batch) {
    localKeysAhead += static_cast<int64_t>(batch.keys.size());
    unacknowledged.push_back(batch);
    local.batches.push_back(std::move(batch));
    ++local.nextTick;
}

void Lockstep::stop(StopReason reason) {
    // The first reason stands. Once localStop is set, leaveTick adds no more batches, so the stop
    // batch stays at the back, where stopsHere reads it.
    if (localStop) return;
    localStop = local.nextTick;
    addLocalBatch({typingEnded, {}, reason});
    open.clear();
}

std::optional<Lockstep::Stop> Lockstep::stopsHere() const {
    if (localStop == present) return Stop{local.batches.back().stop, true};
    if (remoteStop == present && ready()) return Stop{remote.batches.front().stop, false};
    return std::nullopt;
}

void Lockstep::leaveTick() {
    const uint32_t left = present++;
    if (localStop) return;
    if (planned && left >= planned->fromTick) {
        inForce = *planned;
        planned.reset();
    }
    // With a delay of 3, leaving tick 10 fills tick 13. If a plan from tick 10 raises it to 5, due
    // is 15 and ticks 13 and 14 get empty batches first; if it lowers it to 2, due is 12, already
    // filled, and the keys go with tick 11's. An empty batch says ended only when no keys wait in
    // open, as receive refuses keys after an ended batch.
    const uint32_t due = left + inForce.inputDelay;
    // A shorter delay than before: the keys wait for the next batch not sent.
    if (due < local.nextTick) return;
    while (local.nextTick < due) addLocalBatch({typingEnded && open.empty(), {}});
    addLocalBatch({typingEnded, std::move(open)});
    open.clear();
}

TickBatches Lockstep::toSend() const {
    TickBatches message;
    message.acknowledged = remote.nextTick;
    message.firstTick = acknowledged;
    message.batches.assign(unacknowledged.begin(), unacknowledged.end());
    return message;
}

std::optional<std::string> Lockstep::receive(const TickBatches& message) {
    // Held in 64 bits so that the sums below cannot wrap at the top of the 32-bit tick range.
    const uint64_t first = message.firstTick;
    const uint64_t end = first + message.batches.size();  // one past the last
    if (message.acknowledged > local.nextTick)
        return "an acknowledgement of tick " + std::to_string(message.acknowledged) + ", beyond the last keys sent (" +
               std::to_string(local.nextTick) + " were due next)";
    if (first > remote.nextTick)
        return "keys from tick " + std::to_string(first) + " where tick " + std::to_string(remote.nextTick) + " was due";
    if (end > uint64_t{present} + BATCH_WINDOW + 1)
        return "keys for tick " + std::to_string(end - 1) + ", too far ahead of tick " + std::to_string(present);
    // The sender cannot start a tick without this machine's keys for it, so its acknowledgement
    // also limits how far its batches reach.
    if (end > uint64_t{message.acknowledged} + BATCH_WINDOW + 1)
        return "keys for tick " + std::to_string(end - 1) + " beside an acknowledgement of tick " +
               std::to_string(message.acknowledged) + " only";
    // With tick 8 due, a message for ticks 5 to 9 adds only 8 and 9. A refusal inside the loop
    // leaves the batches before it in the queue.
    for (uint64_t tick = remote.nextTick; tick < end; ++tick) {
        const KeyBatch& batch = message.batches[tick - first];
        if (remoteStop)
            return "keys for tick " + std::to_string(tick) + " after the other machine stopped at tick " +
                   std::to_string(*remoteStop);
        if (remote.ended && !(batch.ended && batch.keys.empty()))
            return "keys for tick " + std::to_string(tick) + " after the other machine had ended";
        for (KeyPress key : batch.keys)
            if (!typableBy(remote.player, key)) return "a key of this machine's player at tick " + std::to_string(tick);
        remote.ended = batch.ended;
        if (batch.stop != StopReason::NONE) remoteStop = static_cast<uint32_t>(tick);
        remote.batches.push_back(batch);
        ++remote.nextTick;
    }
    // Messages may come out of order: an older acknowledgement tells nothing new.
    while (acknowledged < message.acknowledged) {
        // One batch goes per tick acknowledged; the check against local.nextTick above keeps this
        // from popping an empty queue.
        unacknowledged.pop_front();
        ++acknowledged;
    }
    return std::nullopt;
}

bool Lockstep::ready() const {
    if (present < firstDue || localStop == present) return true;
    return !remote.batches.empty() && remote.nextTick > present;
}

bool Lockstep::bothEnded() const {
    if (present < firstDue) return false;
    return local.batches.front().ended && remote.batches.front().ended;
}

std::vector<KeyPress> Lockstep::takeKeys() {
    if (present < firstDue) return {};
    std::vector<KeyPress> keys;
    // Both machines must feed the keys in the same order or their games would diverge, so player 0
    // goes first whichever side is local.
    Side& host = local.player == 0 ? local : remote;
    Side& guest = local.player == 0 ? remote : local;
    for (Side* side : {&host, &guest}) {
        const KeyBatch& batch = side->batches.front();
        keys.insert(keys.end(), batch.keys.begin(), batch.keys.end());
    }
    localKeysAhead -= static_cast<int64_t>(local.batches.front().keys.size());
    local.batches.pop_front();
    remote.batches.pop_front();
    return keys;
}

void Lockstep::localHash(StateHash hash) {
    localHashes[hash.tick] = hash.hash;
    compareHashes();
}

std::optional<std::string> Lockstep::receiveHash(const StateHash& hash) {
    if (hash.tick != nextRemoteHash)
        return "a state hash for tick " + std::to_string(hash.tick) + " where tick " + std::to_string(nextRemoteHash) +
               " was due";
    if (hash.tick > present + BATCH_WINDOW)
        return "a state hash for tick " + std::to_string(hash.tick) + ", ahead of tick " + std::to_string(present);
    nextRemoteHash += HASH_PERIOD;
    remoteHashes[hash.tick] = hash.hash;
    compareHashes();
    return std::nullopt;
}

void Lockstep::compareHashes() {
    while (!localHashes.empty() && !remoteHashes.empty()) {
        const auto mine = localHashes.begin();
        const auto theirs = remoteHashes.begin();
        // Each side's hashes come in tick order, so the earlier front can find no partner any
        // more: with fronts 64 and 128, the 64 is dropped.
        if (mine->first < theirs->first) {
            localHashes.erase(mine);
        } else if (theirs->first < mine->first) {
            remoteHashes.erase(theirs);
        } else {
            if (mine->second != theirs->second && !differing) differing = mine->first;
            localHashes.erase(mine);
            remoteHashes.erase(theirs);
        }
    }
}
