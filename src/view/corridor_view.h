// Each player's corridor view, coordinates line, ball map and the status line.
#pragma once

#include <cstdint>

#include "maze/heading.h"

// The ball map: a disc of MAP_RADIUS pixels, a dot every MAP_CELL_PIXELS for
// a ball in the cells up to MAP_REACH each way from the viewer's.
constexpr int16_t MAP_RADIUS = 20;
constexpr int16_t MAP_REACH = 10;
constexpr int16_t MAP_CELL_PIXELS = 2;

// Draw the view of player currentPlayer, who faces heading h.
void drawViewToward(Heading h);

// Draw the view of player currentPlayer, who faces the procedure's heading.
void drawViewEast();
void drawViewSouth();
void drawViewWest();
void drawViewNorth();
