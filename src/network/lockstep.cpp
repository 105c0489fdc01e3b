#include "network/lockstep.h"

#include "network/key_sides.h"

Lockstep::Lockstep(int16_t localPlayer, int inputDelay)
    : delay(inputDelay), local{localPlayer, {}, static_cast<uint32_t>(inputDelay)},
      remote{static_cast<int16_t>(1 - localPlayer), {}, static_cast<uint32_t>(inputDelay)} {}

bool Lockstep::type(KeyPress key) {
    if (!typableBy(local.player, key) || open.size() == MAX_KEYS_PER_TICK) return false;
    open.push_back(key);
    return true;
}

KeyBatch Lockstep::leaveTick() {
    KeyBatch batch{local.nextTick++, typingEnded, std::move(open)};
    open.clear();
    localKeysAhead += static_cast<int64_t>(batch.keys.size());
    local.batches.push_back(batch);
    ++present;
    return batch;
}

std::optional<std::string> Lockstep::receive(const KeyBatch& batch, bool spare) {
    const uint32_t tick = batch.tick;
    if (tick < remote.nextTick || (spare && tick > remote.nextTick)) return std::nullopt;
    if (tick != remote.nextTick)
        return "keys for tick " + std::to_string(tick) + " where tick " + std::to_string(remote.nextTick) + " was due";
    if (tick > present + 2 * static_cast<uint32_t>(delay))
        return "keys for tick " + std::to_string(tick) + ", too far ahead of tick " + std::to_string(present);
    if (remote.ended && !(batch.ended && batch.keys.empty()))
        return "keys for tick " + std::to_string(tick) + " after the other machine had ended";
    for (KeyPress key : batch.keys)
        if (!typableBy(remote.player, key)) return "a key of this machine's player at tick " + std::to_string(tick);
    remote.ended = batch.ended;
    remote.batches.push_back(batch);
    ++remote.nextTick;
    return std::nullopt;
}

bool Lockstep::ready() const {
    if (present < static_cast<uint32_t>(delay)) return true;
    return !remote.batches.empty() && remote.batches.front().tick == present;
}

bool Lockstep::bothEnded() const {
    if (present < static_cast<uint32_t>(delay)) return false;
    return local.batches.front().ended && remote.batches.front().ended;
}

std::vector<KeyPress> Lockstep::takeKeys() {
    if (present < static_cast<uint32_t>(delay)) return {};
    std::vector<KeyPress> keys;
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
    if (hash.tick > present + static_cast<uint32_t>(delay))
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
