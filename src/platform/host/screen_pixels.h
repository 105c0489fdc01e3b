// The screen as hosts show it and checks look at it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen.h"

constexpr int MAX_SCREEN_WIDTH = 640;
constexpr int MAX_SCREEN_HEIGHT = 480;

struct Screen {
    ScreenMode mode;
    int16_t width;
    int16_t height;
    int16_t textColumns;
    int16_t textRows;
    int16_t cellHeight;  // pixel rows of a text cell
    // Row-major colour indices, width x height of them.
    std::vector<uint8_t> pixels;
    // Grows with every change of the picture, so a host can tell a stale one.
    uint64_t version;
};

// The screen as it is now.
const Screen& screen();
