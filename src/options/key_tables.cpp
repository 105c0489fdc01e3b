/*
 * Writes one table of commands and keys in two formats. keyRows builds the cells from the command
 * table, and roffKeys and markdownKeys add their own headings and separators around them.
 */
#include "options/key_tables.h"

#include <vector>

#include "platform/player_commands.h"

namespace {

// Each command's words, then each player's key for it, in the table's order.
std::vector<std::vector<std::string>> keyRows() {
    std::vector<std::vector<std::string>> rows;
    for (const PlayerCommandRow& command : PLAYER_COMMANDS) {
        // The left player's rows stand for the commands; commandRow then finds each player's key
        // for the same command, so cells follow player order, as the headings do.
        if (command.player != LEFT_PLAYER) continue;
        std::vector<std::string> row{std::string(command.words)};
        for (int16_t player = 0; player < PLAYER_COUNT; ++player)
            row.emplace_back(PLAYER_COMMANDS[commandRow(player, command.command)].keyName);
        rows.push_back(row);
    }
    return rows;
}

// "left player", or "Left player" as a heading.
std::string sideHeading(int16_t player, bool capital) {
    std::string side(PLAYER_SIDES[player]);
    // Works only for a lower-case ASCII letter: 'l' becomes 'L'.
    if (capital) side[0] = static_cast<char>(side[0] - 'a' + 'A');
    return side + " player";
}

}  // namespace

std::string roffKeys() {
    // Three columns, the words and two players, are fixed here and in the markdown rule line, so
    // another PLAYER_COUNT needs both changed.
    std::string out = ".TS\nl l l.\n";
    for (int16_t player = 0; player < PLAYER_COUNT; ++player) out += "\t" + sideHeading(player, false);
    out += "\n";
    for (const auto& row : keyRows()) {
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "\t" : "") + row[i];
        out += "\n";
    }
    return out + ".TE\n";
}

std::string markdownKeys() {
    std::string out = "|";
    for (int16_t player = 0; player < PLAYER_COUNT; ++player) out += " | " + sideHeading(player, true);
    out += " |\n|---|---|---|\n";
    for (const auto& row : keyRows()) {
        for (const std::string& cell : row) out += "| " + cell + " ";
        out += "|\n";
    }
    return out;
}
