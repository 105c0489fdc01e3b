#include "flow/play_loop.h"

#include <cstdint>
#include <limits>
#include <string>

#include "actions/actions.h"
#include "flow/quit_dialog.h"
#include "maze/game_state.h"
#include "platform/clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/player_commands.h"
#include "view/corridor_view.h"

namespace {

// The reading at which the last pace wait ended, kept from turn to turn and
// from level to level.
float savedReading = 0.0f;


const PlayHooks* playHooks = nullptr;

// The pace is counted in changes of the clock reading, not in time worked out
// from the tick rate: each step ends at the first reading that differs from
// the saved one. Time spent since the last wait ends the first step at once.
void paceWait() {
    for (int32_t step = 0; step <= game.stepDelay; ++step) {
        while (clockSeconds() == savedReading) {
        }
        savedReading = clockSeconds();
    }
}

// The arrows act by their scan codes, which are the letters "H", "K", "M"
// and "P": those letters act as the arrows.
void actOnKey(char key) {
    for (const PlayerCommandRow& row : PLAYER_COMMANDS) {
        if (gameCharacter(row.gameKey) == key) {
            game.players[row.player].command = row.command;
            return;
        }
    }
    if (key == '+') {
        if (game.stepDelay > 0) --game.stepDelay;
    } else if (key == '-') {
        // The pace stops slowing down at the top of its range.
        if (game.stepDelay < std::numeric_limits<int16_t>::max()) ++game.stepDelay;
    } else if (key == static_cast<char>(ESCAPE_KEY.code)) {
        askQuit();
    }
}

// An extended key is character 0 and its scan code; keeping only the last
// character makes it act as the letter of its scan code.
std::string lastCharacterOf(std::string key) {
    if (key.size() > 1) key.erase(0, key.size() - 1);
    return key;
}

// Every key typed so far, in the order typed, before anyone moves.
void handleQueuedKeys() {
    for (std::string key = lastCharacterOf(readKey()); !key.empty(); key = lastCharacterOf(readKey()))
        actOnKey(key[0]);
}

Heading currentHeading() { return game.players[game.currentPlayer].heading; }

void switchPlayer() { game.currentPlayer = static_cast<int16_t>(1 - game.currentPlayer); }

}  // namespace

void playLevel() {
    if (playHooks) playHooks->levelBegins();
    while (game.ballsLeft > 0 && game.quitState == QUIT_STATE_PLAYING) {
        paceWait();
        if (playHooks) playHooks->beforeKeys();
        handleQueuedKeys();
        actToward(currentHeading());
        if (playHooks) playHooks->afterAction();
        switchPlayer();
    }
}

void redrawBothViews() {
    drawViewToward(currentHeading());
    switchPlayer();
    drawViewToward(currentHeading());
    switchPlayer();
}

void resetPaceWait() { savedReading = 0.0f; }

void setPlayHooks(const PlayHooks* hooks) { playHooks = hooks; }
