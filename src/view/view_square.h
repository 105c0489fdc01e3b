// Where each player's half of the screen and the square of his corridor view
// lie on the 640 x 480 screen.
#pragma once

#include <cstdint>

#include "view/depth_tables.h"

// The perspective's x values lie in a player's half of the screen; the right
// player's half starts this far to the right.
constexpr int16_t HALF_SCREEN_WIDTH = 320;

constexpr int16_t halfScreenLeft(int16_t player) { return static_cast<int16_t>(HALF_SCREEN_WIDTH * player); }

struct ScreenBox {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};

// The frame of player p's view is the perspective's nearest plane, in his
// half (which starts at xo); read once the perspective tables are built.
inline ScreenBox viewSquareInHalf(int16_t xo) {
    return {static_cast<int16_t>(xo + perspective.leftX[0]), perspective.topY[0],
            static_cast<int16_t>(xo + perspective.rightX[0]), perspective.bottomY[0]};
}

inline ScreenBox viewSquare(int16_t player) { return viewSquareInHalf(halfScreenLeft(player)); }
