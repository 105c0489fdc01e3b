// What a corridor view looks along, for each heading: the step from one cell
// of the corridor to the next, the open bit of the way ahead, each side's open
// bit and the step to the cell beside on that side, and where the ball map's
// needle ends. Right and left are as the viewer sees them.
#pragma once

#include <array>
#include <cstdint>

#include "maze/game_state.h"

struct ViewSide {
    int16_t openBit;  // a corridor cell's bit toward this side
    int16_t besideX;  // step from a corridor cell to the cell beside it
    int16_t besideY;
};

struct ViewHeading {
    int16_t stepX;     // step from the cell at depth k to the cell at depth k + 1
    int16_t stepY;
    int16_t wayAhead;  // open bit toward the next cell deeper
    ViewSide right;
    ViewSide left;
    int16_t needleX;   // needle end, from the centre of the ball map
    int16_t needleY;
};

// Headings 1 (east) to 4 (north), in that order.
constexpr std::array<ViewHeading, 4> VIEW_HEADINGS{{
    {1, 0, OPEN_EAST, {OPEN_SOUTH, 0, 1}, {OPEN_NORTH, 0, -1}, 30, 0},
    {0, 1, OPEN_SOUTH, {OPEN_WEST, -1, 0}, {OPEN_EAST, 1, 0}, 0, 30},
    {-1, 0, OPEN_WEST, {OPEN_NORTH, 0, -1}, {OPEN_SOUTH, 0, 1}, -30, 0},
    {0, -1, OPEN_NORTH, {OPEN_EAST, 1, 0}, {OPEN_WEST, -1, 0}, 0, -30},
}};

constexpr const ViewHeading& viewHeading(Heading h) { return VIEW_HEADINGS[h - 1]; }
