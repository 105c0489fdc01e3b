// The keyboard as the game knows it: SDL's key events turned into key presses.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/host/key_queue.h"

// The key press that a key-down event stands for. Printable characters are not
// among them: they come from text input, so that the layout and Shift count.
std::optional<KeyPress> keyDownPress(const SDL_Keysym& key);

// The key press of one character of text input: the printable ASCII ones.
std::optional<KeyPress> textPress(char character);
