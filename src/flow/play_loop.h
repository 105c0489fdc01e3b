// The play loop: pace, keys, the current player's action, the switch.
#pragma once

void playLevel();
void redrawBothViews();
