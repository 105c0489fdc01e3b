// The corridor view by outlines and flood fills: the reference for the view
// that writes its ceiling, floor, balls and figure as runs of pixels.
#pragma once

#include "maze/heading.h"

// Draws the view of player currentPlayer facing h.
void drawViewByFloodFill(Heading h);
