// Each player's corridor view, coordinates line, ball map and the status line.
#pragma once

#include "maze/heading.h"

// Draw the view of player currentPlayer, who faces heading h.
void drawViewToward(Heading h);

// Draw the view of player currentPlayer, who faces the procedure's heading.
void drawViewEast();
void drawViewSouth();
void drawViewWest();
void drawViewNorth();
