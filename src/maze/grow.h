// The two growth steps of maze generation. While a maze grows, a cell word is
// CELL_UNVISITED or CELL_VISITED and every passage exists only as white
// pixels on the 320 x 200 screen, from one cell pixel (2x, 2y) to the next.
#pragma once

#include <cstdint>

#include "platform/colours.h"

// A carving side opens only when its random draw lies above this.
constexpr float CARVE_THRESHOLD = 0.1f;

// The colour of a passage line, the colour the finished maze is read back by.
constexpr int16_t PASSAGE_COLOUR = WHITE;

// Works on cell (cx, cy) along the x axis, east side first, then west side: an
// unvisited cell joins every visited neighbour on the axis; a visited one
// carves into each unvisited neighbour that its random draw lets it.
void growEastWest(int16_t cx, int16_t cy);

// The same along the y axis, south side first, then north side.
void growSouthNorth(int16_t cx, int16_t cy);
