// Depth tables of the one fixed perspective of the corridor view.
#pragma once

#include <array>
#include <cstdint>

constexpr int16_t MAX_DEPTH = 100;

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
