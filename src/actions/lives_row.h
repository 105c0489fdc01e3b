// The two rows of faces that show the players' lives: smiling for each life
// left, frowning for each one lost.
#pragma once

// All eighteen faces from both players' lives, over whatever the row shows.
void drawLivesRow();
