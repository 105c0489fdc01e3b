#include "computer/computer_players.h"

#include "computer/mind.h"
#include "computer/unattended_screens.h"
#include "containers/signed_index_array.h"
#include "flow/play_loop.h"
#include "platform/host/host.h"
#include "platform/host/key_queue.h"
#include "platform/player_commands.h"

namespace {

SignedIndexArray<Mind, PLAYER_COUNT> minds;  // LEFT_PLAYER, RIGHT_PLAYER

// The clock tick at which the turn in progress began: what its action draws
// is on the screen from then on.
int64_t turnTick = 0;

int64_t tickNow() { return tickIndex(host().now()); }

bool computer(const Mind& mind) { return mind.kind != PlayerKind::HUMAN; }

void levelBegins() {
    // Both views were drawn as the level was set up.
    const int64_t now = tickNow();
    for (Mind& mind : minds) {
        if (!computer(mind)) continue;
        mind.beginLevel();
        mind.see(true, now);
    }
}

void beforeKeys() {
    turnTick = tickNow();
    Mind& mind = minds[game.currentPlayer];
    if (!computer(mind)) return;
    mind.takeIn(turnTick);
    const PlayerCommand command = chooseCommand(mind);
    if (command == CMD_NONE || command == game.players[mind.player].command) return;
    pressKey(PLAYER_COMMANDS[commandRow(mind.player, command)].gameKey);
}

// The action drew the acting player's view and both status lines.
void afterAction() {
    for (Mind& mind : minds)
        if (computer(mind)) mind.see(mind.player == game.currentPlayer, turnTick);
}

constexpr PlayHooks COMPUTER_HOOKS{levelBegins, beforeKeys, afterAction};

}  // namespace

void installPlayers(PlayerKind left, PlayerKind right) {
    minds[LEFT_PLAYER].kind = left;
    minds[RIGHT_PLAYER].kind = right;
    minds[RIGHT_PLAYER].player = RIGHT_PLAYER;
    const bool anyComputer = left != PlayerKind::HUMAN || right != PlayerKind::HUMAN;
    setPlayHooks(anyComputer ? &COMPUTER_HOOKS : nullptr);
    endWaitsWithoutHumans(left, right);
}
