// The game's icon: the lives row's smiling face, drawn by the game's own
// drawing services and blown up by whole numbers, so it stays sharp at every
// size.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/colours.h"

// The colour that stands for "no picture here"; the face never uses it.
constexpr uint8_t ICON_CLEAR = MAGENTA;

struct IconPicture {
    int size;                     // width and height
    std::vector<uint8_t> pixels;  // row-major colour indices, ICON_CLEAR around the face
};

// The sizes the icon can be drawn at: the face needs three pixels, and is
// drawn on the 640 x 480 screen.
constexpr int SMALLEST_ICON = 3;
constexpr int LARGEST_ICON = 480;

// The icon size pixels square. Draws on the screen, leaving it in the
// 640 x 480 mode; the services must run on a host.
IconPicture drawIcon(int size);
