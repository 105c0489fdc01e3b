// The physical keys that give the players' commands on the desktop, one for
// each row of the players' command table.
#pragma once

#include <SDL.h>

#include <array>

#include "platform/player_commands.h"

// SDL scancode: a position on the keyboard, whatever its layout; SDL's
// scancodes are the keys' USB HID usages.
using KeyBindings = std::array<SDL_Scancode, PLAYER_COMMAND_COUNT>;

// The keys of the key chart, by their place on a US keyboard.
constexpr KeyBindings defaultKeyBindings() {
    KeyBindings keys{};
    for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row)
        keys[row] = static_cast<SDL_Scancode>(PLAYER_COMMANDS[row].usbKey);
    return keys;
}
constexpr KeyBindings DEFAULT_KEY_BINDINGS = defaultKeyBindings();
