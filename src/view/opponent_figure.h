// The other player's head, seen in the corridor.
#pragma once

#include <cstdint>

// Eyes and mouth are drawn only nearer than this: nearer, the figure's look
// tells which way he faces (a plain head is his back).
constexpr int16_t FIGURE_FACE_DEPTH = 60;

void drawOpponentFigure(int16_t depth);
