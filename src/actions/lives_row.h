// The two rows of faces that show the players' lives: smiling for each life
// left, frowning for each one lost.
#pragma once

#include <cstdint>

// The faces' radius in the row; each spans twice this and one pixels.
constexpr int16_t LIFE_FACE_RADIUS = 10;

// All eighteen faces from both players' lives, over whatever the row shows.
void drawLivesRow();

// A life left's face at any radius, the row's proportions kept; the game's
// icon is drawn by it.
void drawSmilingFace(int16_t cx, int16_t cy, int16_t radius);
