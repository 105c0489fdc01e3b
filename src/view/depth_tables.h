// Depth tables of the one fixed perspective of the corridor view.
#pragma once

#include <array>
#include <cstdint>

constexpr int16_t MAX_DEPTH = 100;

// The tables' x values lie in a player's half of the screen; the right
// player's half starts this far to the right.
constexpr int16_t HALF_SCREEN_WIDTH = 320;

constexpr int16_t halfScreenLeft(int16_t player) { return static_cast<int16_t>(HALF_SCREEN_WIDTH * player); }

using DepthTable = std::array<int16_t, MAX_DEPTH + 1>;

struct PerspectiveTables {
    DepthTable leftX;
    DepthTable topY;
    DepthTable rightX;
    DepthTable bottomY;
    DepthTable sideTopY;
    DepthTable sideBottomY;
    DepthTable ballRadius;
    DepthTable figureRadius;
};

// Built once at start-up, beside the game state, then only read.
extern PerspectiveTables perspective;

void buildPerspectiveTables();
