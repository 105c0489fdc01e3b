#include "view/open_space.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/colours.h"
#include "platform/draw.h"
#include "view/depth_tables.h"
#include "view/view_square.h"

namespace {

// The ceiling or the floor: the rows of the planes' edges on its side, the
// step from those rows toward the middle of the view, its colour, and which
// of a side's edges bound it.
struct Band {
    const DepthTable& edgeY;
    int inward;
    int16_t colour;
    int16_t SideEdges::*nearY;
    int16_t SideEdges::*farY;
};

const Band CEILING{perspective.topY, 1, LIGHT_BLUE, &SideEdges::topNear, &SideEdges::topFar};
const Band FLOOR{perspective.bottomY, -1, BROWN, &SideEdges::bottomNear, &SideEdges::bottomFar};

// Over the corridor itself, up to the wall ahead. Every plane's corners lie on
// the diagonals of the view square, so each row reaches one pixel less far
// to either side than the row before; the pixels on the diagonals are the
// walls' edges where there are walls, and open space where a side opens.
void paintCorridor(const Painter& painter, const Band& band, const CorridorShape& shape) {
    const int rows = (band.edgeY[shape.wallDepth + 1] - band.edgeY[0]) * band.inward;
    for (int t = 1; t < rows; ++t) {
        painter.run(shape.xo + perspective.leftX[0] + t, shape.xo + perspective.rightX[0] - t,
                    band.edgeY[0] + band.inward * t, band.colour);
    }
}

// Through an opening at depth d, between planes d and d + 1, whose columns
// are black where a side opens (a post, or the view's frame): from the
// corridor's edge to the line where the wall seen through the opening meets
// this band. The line moves toward the middle from plane d to plane d + 1, so
// in each row it crosses, the open space runs from the line's pixel nearest
// plane d on to plane d + 1. The line's own pixels are painted too; they are
// drawn black after.
void paintOpening(const Painter& painter, const Band& band, const CorridorShape& shape,
                  const DepthTable& sideX, Opening opening, int16_t d) {
    const int nearX = shape.xo + sideX[d];
    const int farX = shape.xo + sideX[d + 1];
    const int toward = farX > nearX ? 1 : -1;
    const SideEdges edges = sideEdges(opening, d);
    const int lineNear = edges.*band.nearY;
    const int lineFar = edges.*band.farY;

    // The line's pixel nearest plane d in each of its rows, by rows from its
    // near end; kept from opening to opening, so only the first one allocates.
    static std::vector<int> lineStart;
    const auto rowFromNear = [lineNear](int y) { return static_cast<std::size_t>(std::abs(y - lineNear)); };
    lineStart.assign(rowFromNear(lineFar) + 1, farX);
    traceLine(nearX, lineNear, farX, lineFar, [toward, &rowFromNear](int x, int y) {
        int& start = lineStart[rowFromNear(y)];
        if ((x - start) * toward < 0) start = x;
    });

    const int inside = nearX + toward;
    const int outside = farX - toward;
    for (int y = band.edgeY[d] + band.inward; (lineFar - y) * band.inward >= 0; y += band.inward) {
        const bool onTheLinesRows = (y - lineNear) * band.inward >= 0;
        int from = inside;
        if (onTheLinesRows && (lineStart[rowFromNear(y)] - inside) * toward > 0) from = lineStart[rowFromNear(y)];
        if ((outside - from) * toward >= 0) painter.run(std::min(from, outside), std::max(from, outside), y, band.colour);
    }
}

void paintBand(const Painter& painter, const Band& band, const CorridorShape& shape) {
    paintCorridor(painter, band, shape);
    for (int16_t d = 0; d < shape.nearCells; ++d) {
        if (shape.right[d] != Opening::WALL)
            paintOpening(painter, band, shape, perspective.rightX, shape.right[d], d);
        if (shape.left[d] != Opening::WALL)
            paintOpening(painter, band, shape, perspective.leftX, shape.left[d], d);
    }
}

}  // namespace

SideEdges sideEdges(Opening opening, int16_t d) {
    const PerspectiveTables& p = perspective;
    const auto j = static_cast<int16_t>(d + 1);
    switch (opening) {
    case Opening::PASSAGE: return {p.sideTopY[d], p.sideTopY[j], p.sideBottomY[d], p.sideBottomY[j]};
    case Opening::SIDE_CELL: return {p.topY[j], p.topY[j], p.bottomY[j], p.bottomY[j]};
    case Opening::WALL: break;
    }
    return {p.topY[d], p.topY[j], p.bottomY[d], p.bottomY[j]};
}

void writeViewSquare(const Painter& painter, const CorridorShape& shape) {
    const ScreenBox square = viewSquareInHalf(shape.xo);
    for (int y = square.top + 1; y < square.bottom; ++y) painter.run(square.left + 1, square.right - 1, y, DARK_GREY);
    painter.run(square.left, square.right, square.top, BLACK);
    painter.run(square.left, square.right, square.bottom, BLACK);
    painter.column(square.left, square.top, square.bottom, BLACK);
    painter.column(square.right, square.top, square.bottom, BLACK);
    paintBand(painter, CEILING, shape);
    paintBand(painter, FLOOR, shape);
}
