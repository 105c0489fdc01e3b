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
constexpr int16_t MAP_RADIUS = 20;
constexpr int16_t MAP_HALF_SIZE = 30;
constexpr int16_t MAP_REACH = 10;  // cells each way that the map looks at
constexpr int16_t MAP_CELL_PIXELS = 2;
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

void drawPost(const Sight& sight, const Side& side, int16_t plane) {
    const int16_t x = edgeAt(sight, side, plane);
    drawLine(x, perspective.topY[plane], x, perspective.bottomY[plane], BLACK);
}

// A line along the side across the cell at depth d, from height yNear at
// plane d to height yFar at plane d + 1.
void drawSideLine(const Sight& sight, const Side& side, int16_t d, int16_t yNear, int16_t yFar) {
    drawLine(edgeAt(sight, side, d), yNear, edgeAt(sight, side, static_cast<int16_t>(d + 1)), yFar, BLACK);
}

Opening openingOf(const Sight& sight, const Side& side, int16_t d) {
    if (!sideOpen(sight, side, d)) return Opening::WALL;
    return sidePassageGoesOn(sight, side, d) ? Opening::PASSAGE : Opening::SIDE_CELL;
}

// Where the wall the side shows meets the ceiling and the floor.
void drawSideEdges(const Sight& sight, const Side& side, int16_t d, Opening opening) {
    const SideEdges edges = sideEdges(opening, d);
    drawSideLine(sight, side, d, edges.topNear, edges.topFar);
    drawSideLine(sight, side, d, edges.bottomNear, edges.bottomFar);
}

// A side of a near cell on the way to the wall ahead.
void drawNearSide(const Sight& sight, const Side& side, int16_t d, Opening opening) {
    const auto j = static_cast<int16_t>(d + 1);
    drawSideEdges(sight, side, d, opening);
    if (opening != Opening::WALL || sideOpen(sight, side, j)) drawPost(sight, side, j);
}

// A side of a far cell: a post where it opens, two points where it is wall.
void drawFarSide(const Sight& sight, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    if (sideOpen(sight, side, d)) {
        drawPost(sight, side, j);
    } else {
        const int16_t x = edgeAt(sight, side, j);
        setPixel(x, perspective.topY[j], BLACK);
        setPixel(x, perspective.bottomY[j], BLACK);
    }
}

// A side of the near cell whose way ahead is closed; its far plane is the
// plane of the wall ahead.
void drawSideBesideWallAhead(const Sight& sight, const Side& side, int16_t d, Opening opening) {
    drawSideEdges(sight, side, d, opening);
    // A side cell's end continues the edges of the wall ahead: no corner between them.
    if (opening != Opening::SIDE_CELL) drawPost(sight, side, static_cast<int16_t>(d + 1));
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

// A dot for every ball within reach, east always to the right and south down.
void drawBallMap(const Sight& sight) {
    const auto cx = static_cast<int16_t>(sight.xo + MAP_CENTRE_X);
    fillBox(static_cast<int16_t>(cx - MAP_HALF_SIZE), MAP_CENTRE_Y - MAP_HALF_SIZE,
            static_cast<int16_t>(cx + MAP_HALF_SIZE), MAP_CENTRE_Y + MAP_HALF_SIZE, BLACK);
    fillCircle(cx, MAP_CENTRE_Y, MAP_RADIUS, LIGHT_GREEN);
    drawLine(cx, MAP_CENTRE_Y, static_cast<int16_t>(cx + NEEDLE_LENGTH * sight.step.x),
             static_cast<int16_t>(MAP_CENTRE_Y + NEEDLE_LENGTH * sight.step.y), WHITE);
    for (int16_t i = -MAP_REACH; i <= MAP_REACH; ++i) {
        const auto x = static_cast<int16_t>(sight.x + i);
        if (x < 0 || x > game.level) continue;
        for (int16_t j = -MAP_REACH; j <= MAP_REACH; ++j) {
            const auto y = static_cast<int16_t>(sight.y + j);
            if (y < 0 || y > game.level || (game.maze[x][y] & CELL_BALL) == 0) continue;
            setPixel(static_cast<int16_t>(cx + MAP_CELL_PIXELS * i),
                     static_cast<int16_t>(MAP_CENTRE_Y + MAP_CELL_PIXELS * j), BLACK);
        }
    }
}

void clearView(int16_t p) {
    const ScreenBox square = viewSquare(p);
    fillBox(square.left, square.top, square.right, square.bottom, DARK_GREY);
    drawBox(square.left, square.top, square.right, square.bottom, BLACK);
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
void walkCorridor(const Sight& sight, const Side& right, const Side& left, const CorridorShape& shape) {
    for (int16_t d = 0; d < shape.wallDepth; ++d) {
        if (d < FAR_DEPTH) {
            drawNearSide(sight, right, d, shape.right[d]);
            drawNearSide(sight, left, d, shape.left[d]);
        } else {
            drawFarSide(sight, right, d);
            drawFarSide(sight, left, d);
        }
    }
}

void drawWallAhead(const Sight& sight, const Side& right, const Side& left, const CorridorShape& shape) {
    const int16_t wallDepth = shape.wallDepth;
    const auto j = static_cast<int16_t>(wallDepth + 1);
    const auto xl = static_cast<int16_t>(sight.xo + perspective.leftX[j]);
    const auto xr = static_cast<int16_t>(sight.xo + perspective.rightX[j]);
    if (wallDepth < FAR_DEPTH) {
        drawLine(xl, perspective.topY[j], xr, perspective.topY[j], BLACK);
        drawLine(xl, perspective.bottomY[j], xr, perspective.bottomY[j], BLACK);
        drawSideBesideWallAhead(sight, right, wallDepth, shape.right[wallDepth]);
        drawSideBesideWallAhead(sight, left, wallDepth, shape.left[wallDepth]);
    } else {
        drawBox(xl, perspective.topY[j], xr, perspective.bottomY[j], BLACK);
    }
}

void drawBall(const Sight& sight, int16_t d) {
    const auto cx = static_cast<int16_t>(sight.xo + VIEW_CENTRE_X);
    const int16_t cy = perspective.bottomY[d + 1];
    const float radius = perspective.ballRadius[d];
    fillCircle(cx, cy, radius, WHITE);
    drawCircle(cx, cy, radius, BLACK);
}

// Far to near, so that nearer things cover farther ones; the viewer's own
// cell is never drawn into.
void drawBallsAndOtherPlayer(const Sight& sight, int16_t wallDepth, const PlayerState& other) {
    for (int16_t d = wallDepth; d >= 1; --d) {
        if (other.x == cellX(sight, d) && other.y == cellY(sight, d))
            drawOpponentFigure(d);
        else if ((cellAt(sight, d) & CELL_BALL) != 0)
            drawBall(sight, d);
    }
}

}  // namespace

void drawViewToward(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const Sight sight{halfScreenLeft(p), viewer.x, viewer.y, stepToward(h), openBitToward(h)};
    const Side right = sideToward(perspective.rightX, rightOf(h));
    const Side left = sideToward(perspective.leftX, leftOf(h));

    printCoordinatesLine(p, viewer);
    printStatusLine();
    drawBallMap(sight);
    clearView(p);
    const CorridorShape shape = corridorShape(sight, right, left);
    paintOpenSpace(shape);
    walkCorridor(sight, right, left, shape);
    drawWallAhead(sight, right, left, shape);
    drawBallsAndOtherPlayer(sight, shape.wallDepth, game.players[1 - p]);
}

void drawViewEast() { drawViewToward(HEADING_EAST); }
void drawViewSouth() { drawViewToward(HEADING_SOUTH); }
void drawViewWest() { drawViewToward(HEADING_WEST); }
void drawViewNorth() { drawViewToward(HEADING_NORTH); }
