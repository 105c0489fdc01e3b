// The square of a corridor view: its frame, the walls, and the ceiling and the
// floor over them as the runs of pixels they are, beneath the corridor's black
// edges.
#pragma once

#include <cstdint>

#include "containers/signed_index_array.h"
#include "platform/draw.h"

// From this depth on the sides are marked by posts and single points only,
// and the ceiling and floor keep to the corridor itself.
constexpr int16_t FAR_DEPTH = 20;

// What the side of a near cell shows.
enum class Opening : uint8_t {
    WALL,       // the side is wall
    PASSAGE,    // a side passage that goes on: its far wall shows along the corridor
    SIDE_CELL,  // a side cell closed ahead: its end wall shows, flat at the next plane
};

// Where the wall a near side shows at depth d meets the ceiling (top) and the
// floor (bottom), at planes d and d + 1.
struct SideEdges {
    int16_t topNear, topFar, bottomNear, bottomFar;
};

SideEdges sideEdges(Opening opening, int16_t d);

// One view's corridor as far as the wall ahead, whose plane is wallDepth + 1;
// the sides of the near cells, from depth 0 to before nearCells.
struct CorridorShape {
    int16_t xo;  // the viewer's half of the screen
    int16_t wallDepth;
    int16_t nearCells;
    SignedIndexArray<Opening, FAR_DEPTH> right;
    SignedIndexArray<Opening, FAR_DEPTH> left;

    bool operator==(const CorridorShape&) const = default;
};

// The ceiling and the floor seen through each opening of a near cell, as runs
// of pixels: built once, after the perspective tables.
void buildOpeningRuns();

struct PlaneMarks;

// Writes the view's square: the walls dark grey in a black frame, the posts
// of the marks, and the ceiling and the floor; the corridor's other black
// edges, drawn after, close the ceiling and the floor off from the walls.
void writeViewSquare(const Painter& painter, const CorridorShape& shape, const PlaneMarks& marks);
