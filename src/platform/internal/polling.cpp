/*
 * Counts clock reads and empty keyboard reads, so that the services can tell a game that is
 * polling from one that looks once.
 */
#include "platform/internal/polling.h"

#include "platform/internal/resets.h"

namespace {
// No tick from a non-negative host time matches -1, so the first read starts a new count.
int64_t lastReadTick = -1;
int readsInTick = 0;
int emptyKeyReadsInRow = 0;
}  // namespace

bool clockWatched(int64_t tick) { return tick == lastReadTick && readsInTick >= 2; }

void countClockRead(int64_t tick) {
    if (tick == lastReadTick) {
        ++readsInTick;
    } else {
        lastReadTick = tick;
        readsInTick = 1;
    }
    emptyKeyReadsInRow = 0;
}

bool keyboardWatched() { return emptyKeyReadsInRow >= 2; }
void countEmptyKeyRead() { ++emptyKeyReadsInRow; }
void countKey() { emptyKeyReadsInRow = 0; }

void resetPolling() {
    lastReadTick = -1;
    readsInTick = 0;
    emptyKeyReadsInRow = 0;
}
