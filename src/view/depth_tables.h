// Depth tables of the one fixed perspective of the corridor view.
#pragma once

#include <cstdint>

#include "containers/signed_index_array.h"

constexpr int16_t MAX_DEPTH = 100;

using DepthTable = SignedIndexArray<int16_t, MAX_DEPTH + 1>;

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
