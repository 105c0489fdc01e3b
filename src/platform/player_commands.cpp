/*
 * Joins a side and a command with a hyphen: "left-bite".
 */
#include "platform/player_commands.h"

std::string commandSettingName(const PlayerCommandRow& row) {
    return std::string(PLAYER_SIDES[row.player]) + "-" + std::string(row.name);
}
