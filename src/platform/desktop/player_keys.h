// The players' commands: the key presses the game knows for them, and which
// physical keys give them.
#pragma once

#include <SDL.h>

#include "containers/signed_index_array.h"
#include "platform/host/key_queue.h"
#include "platform/key_codes.h"

// The players in the game's order: the left one, then the right one.
constexpr int PLAYER_COUNT = 2;

// A player's four commands, in the order of the title's key chart.
enum PlayerCommandIndex { TURN_RIGHT, TURN_LEFT, TURN_BACK, BITE, COMMAND_COUNT };

// What the game receives for each command: the left player's letters, the
// right player's arrows (code 0 and the PC scan code).
constexpr KeyPress COMMAND_PRESSES[PLAYER_COUNT][COMMAND_COUNT] = {
    {{'d', 0}, {'a', 0}, {'s', 0}, {'w', 0}},
    {{0, SCAN_RIGHT}, {0, SCAN_LEFT}, {0, SCAN_DOWN}, {0, SCAN_UP}},
};

// The physical key (SDL scancode: a position on the keyboard, whatever its
// layout) of each player's commands.
using PlayerKeys = SignedIndexArray<SDL_Scancode, COMMAND_COUNT>;
using KeyBindings = SignedIndexArray<PlayerKeys, PLAYER_COUNT>;

// The keys of the key chart, by their place on a US keyboard.
constexpr KeyBindings DEFAULT_KEY_BINDINGS{{{
    PlayerKeys{{{SDL_SCANCODE_D, SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_W}}},
    PlayerKeys{{{SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}}},
}}};
