// The other player's head, seen in the corridor.
#pragma once

#include <cstdint>

void drawOpponentFigure(int16_t depth);
