// The black marks a corridor view sets at its planes: a post (a column from
// the plane's top edge to its bottom edge) where a side opens, and a point at
// each end of that column where a far side is wall. The posts are set while
// the square's rows are written, each row taking the posts that reach it.
#pragma once

#include <array>
#include <cstdint>

#include "view/corridor_picture.h"

// Where each mark stands in the viewer's half and at which plane, near to
// far.
struct PlaneMarks {
    static constexpr int MOST = 2 * (MAX_DEPTH + 1);
    struct Mark {
        int16_t x;
        int16_t plane;
    };
    std::array<Mark, MOST> posts;
    int postCount = 0;
    std::array<Mark, MOST> points;
    int pointCount = 0;
};

PlaneMarks planeMarks(const CorridorPicture& picture);
