// The keyboard queue, filled by the host, read by the game.
#pragma once

#include <cstdint>
#include <string>

// One key press: an ordinary key has its character code; an extended key has
// code 0 and its PC scan code.
struct KeyPress {
    uint8_t code;
    uint8_t scan;
};

// The next queued key without waiting: "" when none, one character for an
// ordinary key, character 0 then the scan code for an extended key.
std::string readKey();

// Return at the next key press, leaving that key queued. Keys queued before
// the call neither end the wait nor are lost.
void waitForKey();

// For hosts: a key has been pressed.
void pressKey(KeyPress key);

// For hosts and checks: how many keys wait in the queue.
int keysQueued();

// For the clock service: a clock read ends a run of empty keyboard reads.
void noteClockRead();

// Empty the queue and forget the polling history (a fresh run).
void resetKeyboard();
