// The scale the window opens at on a desktop of a given free area, and the
// warning when the scale asked for does not fit it.
#pragma once

#include <string>

// The window's size at scale 1: the picture's logical size.
constexpr int LOGICAL_WIDTH = 640;
constexpr int LOGICAL_HEIGHT = 480;

struct WindowScale {
    int scale;            // the window is scale x the logical size, at least 1
    std::string warning;  // empty when the window fits
};

// The largest scale whose window fits a free area of width x height pixels
// with frameHeight more pixels of frame; 1 when even that is too large.
int largestScaleThatFits(int width, int height, int frameHeight);

// asked is --scale's value, or 0 for the largest that fits. A scale larger
// than fits opens at the largest that does; on a desktop smaller than the
// window at scale 1, it opens at 1, larger than the desktop, and says so.
WindowScale windowScale(int asked, int width, int height);
