// The keys tests type, as the keyboard delivers them to the game, and key
// presses written as text: one place for every test.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/key_codes.h"
#include "platform/player_commands.h"

constexpr KeyPress key(char c) { return {static_cast<uint8_t>(c), 0}; }
constexpr KeyPress extended(uint8_t scan) { return {0, scan}; }

constexpr KeyPress UP = extended(SCAN_UP), DOWN = extended(SCAN_DOWN), LEFT = extended(SCAN_LEFT),
                   RIGHT = extended(SCAN_RIGHT);
constexpr KeyPress SPACE = key(' ');

// The key that gives the player the command, from the players' command table.
constexpr KeyPress commandKey(int16_t player, PlayerCommand command) {
    return PLAYER_COMMANDS[commandRow(player, command)].gameKey;
}

// Key presses as the game sees them: a character, or <scan code> for an
// extended key.
inline std::string keysText(std::span<const KeyPress> presses) {
    std::string out;
    for (KeyPress p : presses) out += p.code ? std::string(1, static_cast<char>(p.code)) : "<" + std::to_string(p.scan) + ">";
    return out;
}
