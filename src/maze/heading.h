// The four headings and what each means on the grid: the step to the cell
// ahead, and the headings a right turn, a left turn and a turn back lead to.
#pragma once

#include <cstdint>

// Headings in clockwise order; the open bit toward heading h is 2^(h - 1).
using Heading = int16_t;
constexpr Heading HEADING_EAST = 1;
constexpr Heading HEADING_SOUTH = 2;
constexpr Heading HEADING_WEST = 3;
constexpr Heading HEADING_NORTH = 4;

// A step from one cell to a neighbour: x grows to the east, y to the south.
struct GridStep {
    int16_t x;
    int16_t y;
};

constexpr GridStep stepToward(Heading h) {
    return {static_cast<int16_t>(h == HEADING_EAST ? 1 : h == HEADING_WEST ? -1 : 0),
            static_cast<int16_t>(h == HEADING_SOUTH ? 1 : h == HEADING_NORTH ? -1 : 0)};
}

// A right turn is a quarter turn clockwise, a turn back two, a left turn three.
constexpr Heading turnedClockwise(Heading h, int16_t quarters) {
    return static_cast<Heading>((h - 1 + quarters) % 4 + 1);
}

constexpr Heading rightOf(Heading h) { return turnedClockwise(h, 1); }
constexpr Heading backOf(Heading h) { return turnedClockwise(h, 2); }
constexpr Heading leftOf(Heading h) { return turnedClockwise(h, 3); }
