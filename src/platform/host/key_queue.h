// The keyboard's queue as hosts fill it and checks look at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/host/host_time.h"
#include "platform/key_codes.h"

// A key and the moment it is to reach the game (a replay's).
struct TimedKey {
    HostTime moment;
    KeyPress key;
};

// The queue holds what a player could type ahead of the game many times over;
// a key pressed while it is full is dropped, as a full keyboard buffer does.
constexpr std::size_t KEY_QUEUE_CAPACITY = 256;

// A key has been pressed.
void pressKey(KeyPress key);

// How many keys wait in the queue.
int keysQueued();

// With no one at the keyboard: a wait for a key press that has lasted the
// given ticks ends with the key pressed, as if typed then. By default, and
// after nullopt, a wait lasts until a key is pressed.
struct UnattendedKey {
    int64_t ticks;
    KeyPress key;
};
void pressKeyAfterLongWaits(std::optional<UnattendedKey> key);
