// What each half's view square shows, so that a view that shows the same
// picture again leaves its square as it is. A half's picture is kept while
// only corridor views have drawn since it was painted: each view draws in its
// own half alone, and its text lines and ball map lie outside the squares.
#pragma once

#include <cstdint>

#include "view/corridor_picture.h"

// Whether player p's square holds the picture, pixel for pixel.
bool squareShows(int16_t p, const CorridorPicture& picture);

// At the end of player p's view, which left the picture in his square.
void viewShown(int16_t p, const CorridorPicture& picture);
