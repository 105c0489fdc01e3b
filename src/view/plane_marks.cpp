#include "view/plane_marks.h"

#include "view/depth_tables.h"

namespace {

// One side as the picture shows it: where its edge lies at each plane and
// whether it opens at each depth.
struct SideOfPicture {
    const DepthTable& edgeX;
    const std::bitset<MAX_DEPTH + 1>& opens;
    const SignedIndexArray<Opening, FAR_DEPTH>& openings;
};

bool opensAt(const SideOfPicture& side, int16_t depth) { return side.opens[static_cast<std::size_t>(depth)]; }

void add(std::array<PlaneMarks::Mark, PlaneMarks::MOST>& marks, int& count, const SideOfPicture& side, int16_t plane) {
    marks[static_cast<std::size_t>(count++)] = {side.edgeX[plane], plane};
}

// The far plane of the side of the cell at depth d, short of the wall ahead:
// a near cell has a post there where its side opens or the next one's does;
// a far cell has one where its own side opens, and points where it is wall.
void markBeyond(PlaneMarks& marks, const SideOfPicture& side, int16_t d) {
    const auto plane = static_cast<int16_t>(d + 1);
    if (d < FAR_DEPTH) {
        if (side.openings[d] != Opening::WALL || opensAt(side, plane)) add(marks.posts, marks.postCount, side, plane);
    } else if (opensAt(side, d)) {
        add(marks.posts, marks.postCount, side, plane);
    } else {
        add(marks.points, marks.pointCount, side, plane);
    }
}

// Beside the wall ahead a post stands at the corner, except where a near
// side cell's end continues the wall's edges with no corner between them.
void markWallAhead(PlaneMarks& marks, const SideOfPicture& side, int16_t wallDepth) {
    if (wallDepth >= FAR_DEPTH || side.openings[wallDepth] != Opening::SIDE_CELL)
        add(marks.posts, marks.postCount, side, static_cast<int16_t>(wallDepth + 1));
}

}  // namespace

PlaneMarks planeMarks(const CorridorPicture& picture) {
    const CorridorShape& shape = picture.shape;
    const SideOfPicture right{perspective.rightX, picture.rightOpens, shape.right};
    const SideOfPicture left{perspective.leftX, picture.leftOpens, shape.left};
    PlaneMarks marks;
    for (int16_t d = 0; d < shape.wallDepth; ++d) {
        markBeyond(marks, right, d);
        markBeyond(marks, left, d);
    }
    markWallAhead(marks, right, shape.wallDepth);
    markWallAhead(marks, left, shape.wallDepth);
    return marks;
}
