#include "computer/computer_players.h"

#include "computer/mind.h"
#include "computer/unattended_screens.h"
#include "containers/signed_index_array.h"
#include "flow/play_loop.h"
#include "platform/host/key_queue.h"
#include "platform/player_commands.h"

namespace {

SignedIndexArray<Mind, PLAYER_COUNT> minds;  // LEFT_PLAYER, RIGHT_PLAYER

void levelBegins() {
    for (Mind& mind : minds) mind.beginLevel();
}

void beforeKeys() {
    Mind& mind = minds[game.currentPlayer];
    if (mind.kind == PlayerKind::HUMAN) return;
    const PlayerCommand command = chooseCommand(mind);
    if (command == CMD_NONE || command == game.players[mind.player].command) return;
    pressKey(PLAYER_COMMANDS[commandRow(mind.player, command)].gameKey);
}

constexpr PlayHooks COMPUTER_HOOKS{levelBegins, beforeKeys};

}  // namespace

void installPlayers(PlayerKind left, PlayerKind right) {
    minds[LEFT_PLAYER].kind = left;
    minds[RIGHT_PLAYER].kind = right;
    minds[RIGHT_PLAYER].player = RIGHT_PLAYER;
    const bool anyComputer = left != PlayerKind::HUMAN || right != PlayerKind::HUMAN;
    setPlayHooks(anyComputer ? &COMPUTER_HOOKS : nullptr);
    endWaitsWithoutHumans(left, right);
}
