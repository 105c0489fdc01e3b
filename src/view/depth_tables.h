// Depth tables of the one fixed perspective of the corridor view.
#pragma once

#include <cstdint>

#include "containers/signed_index_array.h"
#include "platform/draw.h"

constexpr int16_t MAX_DEPTH = 100;

using DepthTable = SignedIndexArray<int16_t, MAX_DEPTH + 1>;
using DepthSprites = SignedIndexArray<Sprite, MAX_DEPTH + 1>;

struct PerspectiveTables {
    DepthTable leftX;
    DepthTable topY;
    DepthTable rightX;
    DepthTable bottomY;
    DepthTable sideTopY;
    DepthTable sideBottomY;
    DepthTable ballRadius;
    DepthTable figureRadius;
    // The circles seen at each depth, as the rows they fill around their
    // centres: a ball (white, outlined in black), the other player's head
    // (yellow), his eyes (black), his mouth (red, half as high as wide) and
    // the dot on the back of his head (black).
    DepthSprites ball;
    DepthSprites head;
    DepthSprites eye;
    DepthSprites mouth;
    DepthSprites backDot;
};

// Built once at start-up, beside the game state, then only read.
extern PerspectiveTables perspective;

void buildPerspectiveTables();
