// The play loop: pace, keys, the current player's action, the switch.
#pragma once

// Turns of play until the level is cleared or the game is over.
void playLevel();

// Both players' corridor views; currentPlayer is left as it was.
void redrawBothViews();

// Forget the clock reading the pace wait keeps between turns, as at program
// start (a fresh run in the same process).
void resetPaceWait();
