/*
 * Looks each key up in the command table to find its player; a key without one is open to both.
 */
#include "network/key_sides.h"

#include "platform/player_commands.h"

int16_t playerOfKey(KeyPress key) {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS)
        if (gameCharacter(row.gameKey) == gameCharacter(key)) return row.player;
    return -1;
}

bool typableBy(int16_t player, KeyPress key) {
    const int16_t owner = playerOfKey(key);
    return owner < 0 || owner == player;
}
