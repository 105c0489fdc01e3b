#include "view/corridor_view.h"

#include <algorithm>

#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "view/opponent_figure.h"
#include "view/depth_tables.h"
#include "view/open_space.h"
#include "view/view_square.h"

namespace {

constexpr int16_t VIEW_CENTRE_X = 160;

constexpr int16_t MAP_CENTRE_X = 160;
constexpr int16_t MAP_CENTRE_Y = 40;
constexpr int16_t MAP_HALF_SIZE = 30;
constexpr int16_t NEEDLE_LENGTH = 30;  // from the centre of the ball map

// One view's line of sight: the viewer's half of the screen, his cell, the
// step from the cell at depth k to the cell at depth k + 1 and the open bit
// toward the next cell deeper.
struct Sight {
    int16_t xo;
    int16_t x;
    int16_t y;
    GridStep step;
    int16_t wayAhead;
};

// One side of the corridor, right or left as the viewer sees it: where its
// edge lies at each plane, a corridor cell's bit toward it and the step from
// a corridor cell to the cell beside it.
struct Side {
    const DepthTable& edgeX;
    int16_t openBit;
    GridStep beside;
};

Side sideToward(const DepthTable& edgeX, Heading h) { return {edgeX, openBitToward(h), stepToward(h)}; }

int16_t cellX(const Sight& sight, int16_t depth) {
    return static_cast<int16_t>(sight.x + depth * sight.step.x);
}

int16_t cellY(const Sight& sight, int16_t depth) {
    return static_cast<int16_t>(sight.y + depth * sight.step.y);
}

int16_t cellAt(const Sight& sight, int16_t depth) {
    return game.maze[cellX(sight, depth)][cellY(sight, depth)];
}

bool sideOpen(const Sight& sight, const Side& side, int16_t depth) {
    return (cellAt(sight, depth) & side.openBit) != 0;
}

// Only asked where the side is open, so the cell beside lies in the maze.
bool sidePassageGoesOn(const Sight& sight, const Side& side, int16_t depth) {
    const int16_t besideX = static_cast<int16_t>(cellX(sight, depth) + side.beside.x);
    const int16_t besideY = static_cast<int16_t>(cellY(sight, depth) + side.beside.y);
    return (game.maze[besideX][besideY] & sight.wayAhead) != 0;
}

int16_t edgeAt(const Sight& sight, const Side& side, int16_t plane) {
    return static_cast<int16_t>(sight.xo + side.edgeX[plane]);
}

void drawPost(const Painter& painter, const Sight& sight, const Side& side, int16_t plane) {
    painter.column(edgeAt(sight, side, plane), perspective.topY[plane], perspective.bottomY[plane], BLACK);
}

// A line along the side across the cell at depth d, from height yNear at
// plane d to height yFar at plane d + 1.
void drawSideLine(const Painter& painter, const Sight& sight, const Side& side, int16_t d, int16_t yNear,
                  int16_t yFar) {
    painter.line(edgeAt(sight, side, d), yNear, edgeAt(sight, side, static_cast<int16_t>(d + 1)), yFar, BLACK);
}

Opening openingOf(const Sight& sight, const Side& side, int16_t d) {
    if (!sideOpen(sight, side, d)) return Opening::WALL;
    return sidePassageGoesOn(sight, side, d) ? Opening::PASSAGE : Opening::SIDE_CELL;
}

// Where the wall the side shows meets the ceiling and the floor.
void drawSideEdges(const Painter& painter, const Sight& sight, const Side& side, int16_t d, Opening opening) {
    const SideEdges edges = sideEdges(opening, d);
    drawSideLine(painter, sight, side, d, edges.topNear, edges.topFar);
    drawSideLine(painter, sight, side, d, edges.bottomNear, edges.bottomFar);
}

// A side of a near cell on the way to the wall ahead.
void drawNearSide(const Painter& painter, const Sight& sight, const Side& side, int16_t d, Opening opening) {
    const auto j = static_cast<int16_t>(d + 1);
    drawSideEdges(painter, sight, side, d, opening);
    if (opening != Opening::WALL || sideOpen(sight, side, j)) drawPost(painter, sight, side, j);
}

// A side of a far cell: a post where it opens, two points where it is wall.
void drawFarSide(const Painter& painter, const Sight& sight, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    if (sideOpen(sight, side, d)) {
        drawPost(painter, sight, side, j);
    } else {
        const int16_t x = edgeAt(sight, side, j);
        painter.point(x, perspective.topY[j], BLACK);
        painter.point(x, perspective.bottomY[j], BLACK);
    }
}

// A side of the near cell whose way ahead is closed; its far plane is the
// plane of the wall ahead.
void drawSideBesideWallAhead(const Painter& painter, const Sight& sight, const Side& side, int16_t d,
                             Opening opening) {
    drawSideEdges(painter, sight, side, d, opening);
    // A side cell's end continues the edges of the wall ahead: no corner between them.
    if (opening != Opening::SIDE_CELL) drawPost(painter, sight, side, static_cast<int16_t>(d + 1));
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

// A dot for every ball within reach, east always to the right and south down.
void drawBallMap(const Painter& painter, const Sight& sight) {
    static const Sprite ground = ballMapGround();
    const auto cx = static_cast<int16_t>(sight.xo + MAP_CENTRE_X);
    painter.sprite(ground, cx, MAP_CENTRE_Y);
    painter.line(cx, MAP_CENTRE_Y, cx + NEEDLE_LENGTH * sight.step.x, MAP_CENTRE_Y + NEEDLE_LENGTH * sight.step.y,
                 WHITE);
    // The cells within reach that lie in the maze; a dot is set whether or
    // not its cell holds a ball, so that no branch waits on the maze.
    const int firstI = std::max(-MAP_REACH, -sight.x), lastI = std::min<int>(MAP_REACH, game.level - sight.x);
    const int firstJ = std::max(-MAP_REACH, -sight.y), lastJ = std::min<int>(MAP_REACH, game.level - sight.y);
    for (int i = firstI; i <= lastI; ++i) {
        const auto& column = game.maze[sight.x + i];
        for (int j = firstJ; j <= lastJ; ++j)
            painter.pointWhere((column[sight.y + j] & CELL_BALL) != 0, cx + MAP_CELL_PIXELS * i,
                               MAP_CENTRE_Y + MAP_CELL_PIXELS * j, BLACK);
    }
}

// The corridor as far as the first cell closed ahead. No open bit leads out
// of the maze, so it ends at a wall within it.
CorridorShape corridorShape(const Sight& sight, const Side& right, const Side& left) {
    CorridorShape shape{};
    shape.xo = sight.xo;
    while ((cellAt(sight, shape.wallDepth) & sight.wayAhead) != 0) ++shape.wallDepth;
    shape.nearCells = std::min<int16_t>(static_cast<int16_t>(shape.wallDepth + 1), FAR_DEPTH);
    for (int16_t d = 0; d < shape.nearCells; ++d) {
        shape.right[d] = openingOf(sight, right, d);
        shape.left[d] = openingOf(sight, left, d);
    }
    return shape;
}

// The sides of every cell whose way ahead is open.
void walkCorridor(const Painter& painter, const Sight& sight, const Side& right, const Side& left, const CorridorShape& shape) {
    for (int16_t d = 0; d < shape.wallDepth; ++d) {
        if (d < FAR_DEPTH) {
            drawNearSide(painter, sight, right, d, shape.right[d]);
            drawNearSide(painter, sight, left, d, shape.left[d]);
        } else {
            drawFarSide(painter, sight, right, d);
            drawFarSide(painter, sight, left, d);
        }
    }
}

void drawWallAhead(const Painter& painter, const Sight& sight, const Side& right, const Side& left, const CorridorShape& shape) {
    const int16_t wallDepth = shape.wallDepth;
    const auto j = static_cast<int16_t>(wallDepth + 1);
    const auto xl = static_cast<int16_t>(sight.xo + perspective.leftX[j]);
    const auto xr = static_cast<int16_t>(sight.xo + perspective.rightX[j]);
    if (wallDepth < FAR_DEPTH) {
        painter.run(xl, xr, perspective.topY[j], BLACK);
        painter.run(xl, xr, perspective.bottomY[j], BLACK);
        drawSideBesideWallAhead(painter, sight, right, wallDepth, shape.right[wallDepth]);
        drawSideBesideWallAhead(painter, sight, left, wallDepth, shape.left[wallDepth]);
    } else {
        painter.run(xl, xr, perspective.topY[j], BLACK);
        painter.run(xl, xr, perspective.bottomY[j], BLACK);
        painter.column(xl, perspective.topY[j], perspective.bottomY[j], BLACK);
        painter.column(xr, perspective.topY[j], perspective.bottomY[j], BLACK);
    }
}

void drawBall(const Painter& painter, const Sight& sight, int16_t d) {
    painter.sprite(perspective.ball[d], sight.xo + VIEW_CENTRE_X, perspective.bottomY[d + 1]);
}

// Far to near, so that nearer things cover farther ones; the viewer's own
// cell is never drawn into.
void drawBallsAndOtherPlayer(const Painter& painter, const Sight& sight, int16_t wallDepth, const PlayerState& other) {
    for (int16_t d = wallDepth; d >= 1; --d) {
        if (other.x == cellX(sight, d) && other.y == cellY(sight, d))
            drawOpponentFigure(d);
        else if ((cellAt(sight, d) & CELL_BALL) != 0)
            drawBall(painter, sight, d);
    }
}

}  // namespace

void drawViewToward(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const Sight sight{halfScreenLeft(p), viewer.x, viewer.y, stepToward(h), openBitToward(h)};
    const Side right = sideToward(perspective.rightX, rightOf(h));
    const Side left = sideToward(perspective.leftX, leftOf(h));

    // The whole view tells the host once that it drew.
    const DrawingBatch batch;
    printCoordinatesLine(p, viewer);
    printStatusLine();
    const Painter painter;
    drawBallMap(painter, sight);
    const CorridorShape shape = corridorShape(sight, right, left);
    writeViewSquare(painter, shape);
    walkCorridor(painter, sight, right, left, shape);
    drawWallAhead(painter, sight, right, left, shape);
    drawBallsAndOtherPlayer(painter, sight, shape.wallDepth, game.players[1 - p]);
}

void drawViewEast() { drawViewToward(HEADING_EAST); }
void drawViewSouth() { drawViewToward(HEADING_SOUTH); }
void drawViewWest() { drawViewToward(HEADING_WEST); }
void drawViewNorth() { drawViewToward(HEADING_NORTH); }
