#include "view/open_space.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "platform/colours.h"
#include "platform/draw.h"
#include "view/depth_tables.h"
#include "view/plane_marks.h"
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

// Through an opening at depth d, between planes d and d + 1, whose columns
// are black where a side opens (a post, or the view's frame): from the
// corridor's edge to the line where the wall seen through the opening meets
// this band. The line moves toward the middle from plane d to plane d + 1, so
// in each row it crosses, the open space runs from the line's pixel nearest
// plane d on to plane d + 1. The line's own pixels are painted too; they are
// drawn black after. Runs of the half whose left edge is x = 0.
void addOpeningRuns(std::vector<SpriteRun>& runs, const Band& band, const DepthTable& sideX, Opening opening, int16_t d) {
    const int nearX = sideX[d];
    const int farX = sideX[d + 1];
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
        if ((outside - from) * toward >= 0)
            runs.push_back({static_cast<int16_t>(std::min(from, outside)),
                                   static_cast<int16_t>(std::max(from, outside)), static_cast<int16_t>(y), band.colour});
    }
}

// The ceiling and the floor seen through one opening, as the runs that paint
// them: rows of the ceiling and of the floor never meet, and all the runs of
// a band are of its one colour, so their order is free.
Sprite openingRuns(const DepthTable& sideX, Opening opening, int16_t d) {
    std::vector<SpriteRun> runs;
    addOpeningRuns(runs, CEILING, sideX, opening, d);
    addOpeningRuns(runs, FLOOR, sideX, opening, d);
    return Sprite(runs);
}

// What each near side shows of the ceiling and the floor where it opens.
struct OpeningRuns {
    Sprite passage;
    Sprite sideCell;

    const Sprite& of(Opening opening) const { return opening == Opening::PASSAGE ? passage : sideCell; }
};

SignedIndexArray<OpeningRuns, FAR_DEPTH> throughRight;
SignedIndexArray<OpeningRuns, FAR_DEPTH> throughLeft;

// The pixels of a row of the square are two windows, one for each half, on
// two fixed rows: the walls' grey, then a band's colour (the left half, a
// wall from the frame to the corridor's edge), and the other way round.
constexpr int HALF = HALF_SCREEN_WIDTH / 2;

struct BandRows {
    std::array<uint8_t, 2 * HALF> wallThenBand;
    std::array<uint8_t, 2 * HALF> bandThenWall;
};

BandRows bandRows(int16_t colour) {
    BandRows rows{};
    std::fill_n(rows.wallThenBand.begin(), HALF, uint8_t{DARK_GREY});
    std::fill_n(rows.wallThenBand.begin() + HALF, HALF, static_cast<uint8_t>(colour));
    std::fill_n(rows.bandThenWall.begin(), HALF, static_cast<uint8_t>(colour));
    std::fill_n(rows.bandThenWall.begin() + HALF, HALF, uint8_t{DARK_GREY});
    return rows;
}

const BandRows CEILING_ROWS = bandRows(CEILING.colour);
const BandRows FLOOR_ROWS = bandRows(FLOOR.colour);
const BandRows WALL_ROWS = bandRows(DARK_GREY);

// The row of the square t rows in from its top or bottom edge: the walls,
// with the band's colour from the corridor's edge at column t to the one at
// the mirrored column (the corridor's edges lie on the square's diagonals).
// Each half is one window on its fixed row.
const uint8_t* leftWindow(int t, const BandRows& rows) { return rows.wallThenBand.data() + HALF - t; }
const uint8_t* rightWindow(int t, const BandRows& rows) { return rows.bandThenWall.data() + t; }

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

void buildOpeningRuns() {
    for (int16_t d = 0; d < FAR_DEPTH; ++d) {
        for (const Opening opening : {Opening::PASSAGE, Opening::SIDE_CELL}) {
            const bool passage = opening == Opening::PASSAGE;
            (passage ? throughRight[d].passage : throughRight[d].sideCell) = openingRuns(perspective.rightX, opening, d);
            (passage ? throughLeft[d].passage : throughLeft[d].sideCell) = openingRuns(perspective.leftX, opening, d);
        }
    }
}

namespace {

// The mask of the square's rows: 0 at the frame's two columns and at the
// posts that reach the rows being written, 0xFF elsewhere.
using RowMask = std::array<uint8_t, 2 * HALF>;

// How far in from the square's top and bottom edges a plane's edges lie:
// they lie on the square's diagonals, so a post at the plane reaches every
// row at least that far in from both.
int insetOf(int16_t plane) { return perspective.topY[plane] - perspective.topY[0]; }

// One half of the square between its frame rows: its rows t = 1 to `rows`
// in from its edge row, at edgeY + inward * t, and its band.
struct SquareHalf {
    int edgeY;
    int inward;
    int rows;
    const BandRows& band;
};

// The half in blocks of rows from its edge inward: a block ends where the
// band ends or another post starts to reach, so each block's rows share the
// mask. Rows t = 1 to reach - 1 show the band, the rest only the walls.
void writeSquareHalf(const Painter& painter, int x, const SquareHalf& half, int reach, const PlaneMarks& marks,
                     RowMask& mask) {
    mask.fill(0xFF);
    mask.front() = 0;
    mask.back() = 0;
    int reaching = 0;
    const auto post = [&marks](int i) { return marks.posts[static_cast<std::size_t>(i)]; };
    for (int t = 1; t <= half.rows;) {
        for (; reaching < marks.postCount && insetOf(post(reaching).plane) <= t; ++reaching)
            mask[static_cast<std::size_t>(post(reaching).x)] = 0;
        int end = half.rows + 1;
        if (reaching < marks.postCount) end = std::min(end, insetOf(post(reaching).plane));
        if (t < reach) end = std::min(end, reach);
        const BandRows& rows = t < reach ? half.band : WALL_ROWS;
        // Down the upper half t grows by one a row, so the windows slide
        // apart; down the lower half it shrinks.
        if (half.inward > 0) {
            painter.windowRows(x, half.edgeY + t, end - t, leftWindow(t, rows), rightWindow(t, rows), -1, HALF, mask.data());
        } else {
            const int first = end - 1;
            painter.windowRows(x, half.edgeY - first, end - t, leftWindow(first, rows), rightWindow(first, rows), 1, HALF,
                               mask.data());
        }
        t = end;
    }
}

}  // namespace

// Each row written once, posts and frame with it; the openings' runs over
// the walls after (they never reach a post's column or the frame).
void writeViewSquare(const Painter& painter, const CorridorShape& shape, const PlaneMarks& marks) {
    const ScreenBox square = viewSquareInHalf(shape.xo);
    const int reach = insetOf(static_cast<int16_t>(shape.wallDepth + 1));
    const int middle = (square.top + square.bottom) / 2;
    RowMask mask;
    painter.run(square.left, square.right, square.top, BLACK);
    writeSquareHalf(painter, square.left, {square.top, 1, middle - square.top, CEILING_ROWS}, reach, marks, mask);
    writeSquareHalf(painter, square.left, {square.bottom, -1, square.bottom - 1 - middle, FLOOR_ROWS}, reach, marks,
                    mask);
    painter.run(square.left, square.right, square.bottom, BLACK);
    for (int16_t d = 0; d < shape.nearCells; ++d) {
        if (shape.right[d] != Opening::WALL) painter.sprite(throughRight[d].of(shape.right[d]), shape.xo, 0);
        if (shape.left[d] != Opening::WALL) painter.sprite(throughLeft[d].of(shape.left[d]), shape.xo, 0);
    }
}
