/*
 * Keeps typed keys in a ring buffer between the host, which adds them with pressKey, and the game,
 * which takes them with readKey. Waiting goes through the host, whose calls deliver further keys
 * into the same buffer.
 */
#include "platform/keyboard.h"

#include <array>

#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/internal/polling.h"
#include "platform/internal/resets.h"

namespace {

std::array<KeyPress, KEY_QUEUE_CAPACITY> queue;
std::size_t queueHead = 0;
std::size_t queueCount = 0;
// Counts presses, not queued keys, so a wait ends even when a full queue drops the key.
uint64_t pressesSeen = 0;
std::optional<UnattendedKey> unattendedKey;

// The queue must not be empty: the count is unsigned and would wrap.
std::string popKey() {
    const KeyPress key = queue[queueHead];
    queueHead = (queueHead + 1) % KEY_QUEUE_CAPACITY;
    --queueCount;
    countKey();
    if (key.code != 0) return std::string(1, static_cast<char>(key.code));
    return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace

void pressKey(KeyPress key) {
    ++pressesSeen;
    countKey();
    if (queueCount == KEY_QUEUE_CAPACITY) return;
    queue[(queueHead + queueCount) % KEY_QUEUE_CAPACITY] = key;
    ++queueCount;
}

std::string readKey() {
    host().pollEvents();
    if (queueCount > 0) return popKey();
    if (keyboardWatched()) {
        host().sleepUntil(nextTickStart(host().now()), true);
        if (queueCount > 0) return popKey();
    }
    countEmptyKeyRead();
    return "";
}

void waitForKey() {
    host().pollEvents();
    // Taken after polling, so keys that had already arrived do not end the wait.
    const uint64_t pressesBefore = pressesSeen;
    if (!unattendedKey) {
        while (pressesSeen == pressesBefore) host().waitForKeyEvent();
        return;
    }
    // Counted in tick starts: a wait of 2 ticks begun within tick 10 ends where tick 12 starts.
    const HostTime deadline = tickStart(tickIndex(host().now()) + unattendedKey->ticks);
    while (pressesSeen == pressesBefore && host().now() < deadline) host().waitForKeyEventUntil(deadline);
    if (pressesSeen == pressesBefore) pressKey(unattendedKey->key);
}

void pressKeyAfterLongWaits(std::optional<UnattendedKey> key) { unattendedKey = key; }

int keysQueued() { return static_cast<int>(queueCount); }

void resetKeyQueue() {
    queueHead = queueCount = 0;
    pressesSeen = 0;
}
