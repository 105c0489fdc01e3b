// The other player's head, seen in the corridor.
#pragma once

#include <cstdint>

#include "maze/heading.h"
#include "platform/draw.h"

// Eyes and mouth are drawn only nearer than this: nearer, the figure's look
// tells which way he faces (a plain head is his back).
constexpr int16_t FIGURE_FACE_DEPTH = 60;

// Which way the other player faces, as the viewer sees him.
enum class Look : uint8_t { FACE, FACING_LEFT, FACING_RIGHT, BACK };

Look lookBetween(Heading viewer, Heading other);

// His head at the depth, in the half of the screen that starts at xo.
void drawOpponentFigure(const Painter& painter, int16_t xo, int16_t depth, Look look);
