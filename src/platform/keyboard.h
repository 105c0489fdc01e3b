// The keyboard as the game reads it; the host fills its queue.
#pragma once

#include <string>

// The next queued key without waiting: "" when none, one character for an
// ordinary key, character 0 then the scan code for an extended key.
std::string readKey();

// Return at the next key press, leaving that key queued. Keys queued before
// the call neither end the wait nor are lost.
void waitForKey();
