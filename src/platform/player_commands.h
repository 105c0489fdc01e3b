// The players and their commands: one row for each player's each command,
// the one place that says the key the game reads for it, the physical key
// and the pad input that give it, and the names the settings and the help
// use. The game reads its keys as it always has; hosts map a keyboard, pads
// or a page to them, and whoever plays for a side types them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "containers/signed_index_array.h"
#include "platform/key_codes.h"

// The players in the game's order: the left one, then the right one.
constexpr int16_t LEFT_PLAYER = 0;
constexpr int16_t RIGHT_PLAYER = 1;
constexpr int16_t PLAYER_COUNT = 2;

// "left", "right": the side as the settings and messages name it.
constexpr SignedIndexArray<std::string_view, PLAYER_COUNT> PLAYER_SIDES{{"left", "right"}};

// A player's command, as the game keeps the last one he gave until it is
// carried out.
using PlayerCommand = int16_t;
constexpr PlayerCommand CMD_NONE = 0;
constexpr PlayerCommand CMD_TURN_RIGHT = 1;
constexpr PlayerCommand CMD_TURN_LEFT = 2;
constexpr PlayerCommand CMD_TURN_BACK = 3;
constexpr PlayerCommand CMD_BITE = 4;

// The way a pad's d-pad or left stick is pushed.
enum class PadPush { RIGHT, LEFT, DOWN, UP };

struct PlayerCommandRow {
    int16_t player;
    PlayerCommand command;
    KeyPress gameKey;          // what the game reads for it
    uint8_t usbKey;            // the physical key that gives it unless the settings move it: the
                               // USB HID usage of the key at that place on a US keyboard
    std::string_view name;     // the command in the settings, after the side: "turn-right"
    std::string_view words;    // the command in the help and the manual: "turn right"
    std::string_view keyName;  // the game key in the help and the manual: "d", "Right arrow"
    PadPush padPush;           // the d-pad and the left stick pushed this way give it
    bool southButton;          // so does the pad's south button (A on an Xbox pad)
};

// In the order of the title's key chart, the left player's first.
constexpr PlayerCommandRow PLAYER_COMMANDS[] = {
    {LEFT_PLAYER, CMD_TURN_RIGHT, {'d', 0}, 0x07, "turn-right", "turn right", "d", PadPush::RIGHT, false},
    {LEFT_PLAYER, CMD_TURN_LEFT, {'a', 0}, 0x04, "turn-left", "turn left", "a", PadPush::LEFT, false},
    {LEFT_PLAYER, CMD_TURN_BACK, {'s', 0}, 0x16, "turn-back", "turn back", "s", PadPush::DOWN, false},
    {LEFT_PLAYER, CMD_BITE, {'w', 0}, 0x1A, "bite", "bite", "w", PadPush::UP, true},
    {RIGHT_PLAYER, CMD_TURN_RIGHT, {0, SCAN_RIGHT}, 0x4F, "turn-right", "turn right", "Right arrow", PadPush::RIGHT, false},
    {RIGHT_PLAYER, CMD_TURN_LEFT, {0, SCAN_LEFT}, 0x50, "turn-left", "turn left", "Left arrow", PadPush::LEFT, false},
    {RIGHT_PLAYER, CMD_TURN_BACK, {0, SCAN_DOWN}, 0x51, "turn-back", "turn back", "Down arrow", PadPush::DOWN, false},
    {RIGHT_PLAYER, CMD_BITE, {0, SCAN_UP}, 0x52, "bite", "bite", "Up arrow", PadPush::UP, true},
};
constexpr std::size_t PLAYER_COMMAND_COUNT = std::size(PLAYER_COMMANDS);

// The row of a player's command; its place in the table.
constexpr std::size_t commandRow(int16_t player, PlayerCommand command) {
    std::size_t row = 0;
    while (row + 1 < PLAYER_COMMAND_COUNT &&
           (PLAYER_COMMANDS[row].player != player || PLAYER_COMMANDS[row].command != command))
        ++row;
    return row;
}

// The character the game acts on for a key: an ordinary key's own; for an
// extended key its scan code, which the game reads as the last character.
constexpr char gameCharacter(KeyPress key) { return static_cast<char>(key.code != 0 ? key.code : key.scan); }

// The command's name in the settings' [keys] section: "left-turn-right".
std::string commandSettingName(const PlayerCommandRow& row);
