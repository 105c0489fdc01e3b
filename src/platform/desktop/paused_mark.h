// The mark the host shows over the frozen picture while the game is paused:
// laid on the window's copy of the picture, never into the game's screen.
#pragma once

#include <cstdint>
#include <vector>

// Writes "PAUSED", white on black, in the middle of the indexed picture, in
// the font of the picture's text (8 x 16 on the 640-wide screens, 8 x 8 on
// the 320 x 200 one).
void stampPausedMark(std::vector<uint8_t>& pixels, int width, int height);
