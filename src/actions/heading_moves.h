// What each heading means to the player who faces it: the cell ahead, the
// headings a right turn, a left turn and a turn back lead to, and his view.
#pragma once

#include "maze/game_state.h"
#include "view/corridor_view.h"

struct HeadingMoves {
    int16_t aheadX;  // step to the cell ahead
    int16_t aheadY;
    Heading right;
    Heading left;
    Heading back;
    void (*drawView)();
};

inline constexpr HeadingMoves HEADING_MOVES[] = {
    {1, 0, HEADING_SOUTH, HEADING_NORTH, HEADING_WEST, drawViewEast},
    {0, 1, HEADING_WEST, HEADING_EAST, HEADING_NORTH, drawViewSouth},
    {-1, 0, HEADING_NORTH, HEADING_SOUTH, HEADING_EAST, drawViewWest},
    {0, -1, HEADING_EAST, HEADING_WEST, HEADING_SOUTH, drawViewNorth},
};

inline const HeadingMoves& movesToward(Heading h) { return HEADING_MOVES[h - 1]; }
