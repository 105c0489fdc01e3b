#include "view/corridor_view.h"

#include <algorithm>

#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "view/corridor_picture.h"
#include "view/depth_tables.h"
#include "view/open_space.h"
#include "view/opponent_figure.h"
#include "view/shown_squares.h"
#include "view/view_square.h"

namespace {

constexpr int16_t VIEW_CENTRE_X = 160;

constexpr int16_t MAP_CENTRE_X = 160;
constexpr int16_t MAP_CENTRE_Y = 40;
constexpr int16_t MAP_HALF_SIZE = 30;
constexpr int16_t NEEDLE_LENGTH = 30;  // from the centre of the ball map

// One side of the corridor, right or left as the viewer sees it: where its
// edge lies at each plane of the viewer's half, whether it opens at each
// depth, and what its near cells show.
struct Side {
    int16_t xo;
    const DepthTable& edgeX;
    const std::bitset<MAX_DEPTH + 1>& opens;
    const SignedIndexArray<Opening, FAR_DEPTH>& openings;
};

bool sideOpen(const Side& side, int16_t depth) { return side.opens[static_cast<std::size_t>(depth)]; }

int16_t edgeAt(const Side& side, int16_t plane) { return static_cast<int16_t>(side.xo + side.edgeX[plane]); }

void drawPost(const Painter& painter, const Side& side, int16_t plane) {
    painter.column(edgeAt(side, plane), perspective.topY[plane], perspective.bottomY[plane], BLACK);
}

// A line along the side across the cell at depth d, from height yNear at
// plane d to height yFar at plane d + 1.
void drawSideLine(const Painter& painter, const Side& side, int16_t d, int16_t yNear, int16_t yFar) {
    painter.line(edgeAt(side, d), yNear, edgeAt(side, static_cast<int16_t>(d + 1)), yFar, BLACK);
}

// Where the wall the side shows meets the ceiling and the floor.
void drawSideEdges(const Painter& painter, const Side& side, int16_t d) {
    const SideEdges edges = sideEdges(side.openings[d], d);
    drawSideLine(painter, side, d, edges.topNear, edges.topFar);
    drawSideLine(painter, side, d, edges.bottomNear, edges.bottomFar);
}

// A side of a near cell on the way to the wall ahead.
void drawNearSide(const Painter& painter, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    drawSideEdges(painter, side, d);
    if (side.openings[d] != Opening::WALL || sideOpen(side, j)) drawPost(painter, side, j);
}

// A side of a far cell: a post where it opens, two points where it is wall.
void drawFarSide(const Painter& painter, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    if (sideOpen(side, d)) {
        drawPost(painter, side, j);
    } else {
        const int16_t x = edgeAt(side, j);
        painter.point(x, perspective.topY[j], BLACK);
        painter.point(x, perspective.bottomY[j], BLACK);
    }
}

// A side of the near cell whose way ahead is closed; its far plane is the
// plane of the wall ahead.
void drawSideBesideWallAhead(const Painter& painter, const Side& side, int16_t d) {
    drawSideEdges(painter, side, d);
    // A side cell's end continues the edges of the wall ahead: no corner between them.
    if (side.openings[d] != Opening::SIDE_CELL) drawPost(painter, side, static_cast<int16_t>(d + 1));
}

void printCoordinatesLine(int16_t p, const PlayerState& viewer) {
    locate(4, static_cast<int16_t>(10 + 40 * p));
    printUsing("x = ##          y = ##", {viewer.x, viewer.y}, LINE_END);
}

void printStatusLine() {
    locate(27, 22);
    printUsing("######    <--    ####    -->    ######",
               {game.players[LEFT_PLAYER].score, game.ballsLeft, game.players[RIGHT_PLAYER].score}, LINE_END);
}

// The ball map's ground: its black square and the disc over it, as the rows
// they leave.
Sprite ballMapGround() {
    std::vector<SpriteRun> runs;
    for (int16_t y = -MAP_HALF_SIZE; y <= MAP_HALF_SIZE; ++y) runs.push_back({-MAP_HALF_SIZE, MAP_HALF_SIZE, y, BLACK});
    const Sprite disc = circleSprite(MAP_RADIUS, LIGHT_GREEN, std::nullopt);
    for (const Sprite::Span& span : disc.spans())
        runs.push_back({span.x, static_cast<int16_t>(span.x + span.length - 1), span.y, LIGHT_GREEN});
    return Sprite(runs);
}

// A dot for every ball within reach of the viewer, who faces h, east always
// to the right and south down.
void drawBallMap(const Painter& painter, int16_t xo, const PlayerState& viewer, Heading h) {
    static const Sprite ground = ballMapGround();
    const auto cx = static_cast<int16_t>(xo + MAP_CENTRE_X);
    const GridStep step = stepToward(h);
    painter.sprite(ground, cx, MAP_CENTRE_Y);
    painter.line(cx, MAP_CENTRE_Y, cx + NEEDLE_LENGTH * step.x, MAP_CENTRE_Y + NEEDLE_LENGTH * step.y, WHITE);
    // The cells within reach that lie in the maze; a dot is set whether or
    // not its cell holds a ball, so that no branch waits on the maze.
    const int firstI = std::max(-MAP_REACH, -viewer.x), lastI = std::min<int>(MAP_REACH, game.level - viewer.x);
    const int firstJ = std::max(-MAP_REACH, -viewer.y), lastJ = std::min<int>(MAP_REACH, game.level - viewer.y);
    for (int i = firstI; i <= lastI; ++i) {
        const auto& column = game.maze[viewer.x + i];
        for (int j = firstJ; j <= lastJ; ++j)
            painter.pointWhere((column[viewer.y + j] & CELL_BALL) != 0, cx + MAP_CELL_PIXELS * i,
                               MAP_CENTRE_Y + MAP_CELL_PIXELS * j, BLACK);
    }
}

// The sides of every cell whose way ahead is open.
void walkCorridor(const Painter& painter, const Side& right, const Side& left, int16_t wallDepth) {
    for (int16_t d = 0; d < wallDepth; ++d) {
        if (d < FAR_DEPTH) {
            drawNearSide(painter, right, d);
            drawNearSide(painter, left, d);
        } else {
            drawFarSide(painter, right, d);
            drawFarSide(painter, left, d);
        }
    }
}

void drawWallAhead(const Painter& painter, const Side& right, const Side& left, int16_t xo, int16_t wallDepth) {
    const auto j = static_cast<int16_t>(wallDepth + 1);
    const auto xl = static_cast<int16_t>(xo + perspective.leftX[j]);
    const auto xr = static_cast<int16_t>(xo + perspective.rightX[j]);
    painter.run(xl, xr, perspective.topY[j], BLACK);
    painter.run(xl, xr, perspective.bottomY[j], BLACK);
    if (wallDepth < FAR_DEPTH) {
        drawSideBesideWallAhead(painter, right, wallDepth);
        drawSideBesideWallAhead(painter, left, wallDepth);
    } else {
        painter.column(xl, perspective.topY[j], perspective.bottomY[j], BLACK);
        painter.column(xr, perspective.topY[j], perspective.bottomY[j], BLACK);
    }
}

// Far to near, so that nearer things cover farther ones; the viewer's own
// cell is never drawn into.
void drawBallsAndOtherPlayer(const Painter& painter, const CorridorPicture& picture) {
    const int16_t xo = picture.shape.xo;
    for (int16_t d = picture.shape.wallDepth; d >= 1; --d) {
        if (picture.seen[d] == Sighting::OTHER_PLAYER)
            drawOpponentFigure(painter, xo, d, picture.look);
        else if (picture.seen[d] == Sighting::BALL)
            painter.sprite(perspective.ball[d], xo + VIEW_CENTRE_X, perspective.bottomY[d + 1]);
    }
}

// The square: its walls, ceiling and floor, the corridor's edges over them,
// and the balls and the other player in it.
void paintSquare(const Painter& painter, const CorridorPicture& picture) {
    const CorridorShape& shape = picture.shape;
    const Side right{shape.xo, perspective.rightX, picture.rightOpens, shape.right};
    const Side left{shape.xo, perspective.leftX, picture.leftOpens, shape.left};
    writeViewSquare(painter, shape);
    walkCorridor(painter, right, left, shape.wallDepth);
    drawWallAhead(painter, right, left, shape.xo, shape.wallDepth);
    drawBallsAndOtherPlayer(painter, picture);
}

}  // namespace

void drawViewToward(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const CorridorPicture picture = corridorPictureToward(h);
    const bool squareAsItIs = squareShows(p, picture);
    {
        // The whole view tells the host once that it drew.
        const DrawingBatch batch;
        printCoordinatesLine(p, viewer);
        printStatusLine();
        const Painter painter;
        drawBallMap(painter, halfScreenLeft(p), viewer, h);
        if (!squareAsItIs) paintSquare(painter, picture);
    }
    viewShown(p, picture);
}

void drawViewEast() { drawViewToward(HEADING_EAST); }
void drawViewSouth() { drawViewToward(HEADING_SOUTH); }
void drawViewWest() { drawViewToward(HEADING_WEST); }
void drawViewNorth() { drawViewToward(HEADING_NORTH); }
