// Whose keys a machine may type: its own player's commands and the keys both
// players share (+, -, Escape, the dialog's answers, any key that ends a
// banner screen), never the other player's commands.
#pragma once

#include <cstdint>

#include "platform/host/key_queue.h"

// The player whose command the key gives, as the game reads it (an extended
// key acts as the character of its scan code); -1 for a shared key.
int16_t playerOfKey(KeyPress key);

bool typableBy(int16_t player, KeyPress key);
