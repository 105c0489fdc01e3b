// The sixteen colours that lead the default palette, by name.
#pragma once

#include <cstdint>

// Gives names to the palette indices 0 to 15 as int16_t constants. From BLUE to MAGENTA, adding 8
// gives the light shade: RED is 4, LIGHT_RED 12.
constexpr int16_t BLACK = 0;
constexpr int16_t BLUE = 1;
constexpr int16_t GREEN = 2;
constexpr int16_t CYAN = 3;
constexpr int16_t RED = 4;
constexpr int16_t MAGENTA = 5;
constexpr int16_t BROWN = 6;
constexpr int16_t LIGHT_GREY = 7;
constexpr int16_t DARK_GREY = 8;
constexpr int16_t LIGHT_BLUE = 9;
constexpr int16_t LIGHT_GREEN = 10;
constexpr int16_t LIGHT_CYAN = 11;
constexpr int16_t LIGHT_RED = 12;
constexpr int16_t LIGHT_MAGENTA = 13;
constexpr int16_t YELLOW = 14;
constexpr int16_t WHITE = 15;
