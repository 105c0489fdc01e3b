// Computer players for either side. They play by the game's own command keys:
// on its side's turn a computer player types at most one into the keyboard
// queue, just before the play loop handles the keys, so every rule applies to
// it as to a person.
#pragma once

#include "computer/player_kind.h"

// Who plays each side from now on; with two humans the play loop is left as
// it is.
void installPlayers(PlayerKind left, PlayerKind right);
