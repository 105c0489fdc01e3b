// The keyboard's queue as hosts fill it and checks look at it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/host_time.h"

// One key press: an ordinary key has its character code; an extended key has
// code 0 and its PC scan code.
struct KeyPress {
    uint8_t code;
    uint8_t scan;
};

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
