// The play loop: pace, keys, the current player's action, the switch.
#pragma once

#include <cstdint>

#include "maze/game_state.h"

// Turns of play until the level is cleared or the game is over.
void playLevel();

// Both players' corridor views; currentPlayer is left as it was.
void redrawBothViews();

// Forget the clock reading the pace wait keeps between turns, as at program
// start (a fresh run in the same process).
void resetPaceWait();

// What a program may add to the play loop, for players who type their keys
// from the game itself: told when a level's play begins, on each turn just
// before the keys typed so far are handled, and once the current player's
// action has drawn what it changed. Without hooks the loop is as ever.
struct PlayHooks {
    void (*levelBegins)();
    void (*beforeKeys)();
    void (*afterAction)();
};

// The hooks stay installed until replaced; nullptr removes them.
void setPlayHooks(const PlayHooks* hooks);
