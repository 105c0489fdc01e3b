// The icon the window shows: the game's icon at one size, as ARGB pixels made
// at build time (tools/make_icons.cpp writes them).
#pragma once

#include <cstdint>

constexpr int WINDOW_ICON_SIZE = 64;

// Row-major, 0xAARRGGBB, WINDOW_ICON_SIZE squared of them.
extern const uint32_t WINDOW_ICON_ARGB[];
