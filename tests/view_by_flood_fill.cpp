// The corridor view drawn as it was before its fills were written as runs:
// outlines first, then flood fills that spread over them. The span drawing
// must give these pixels exactly.
#include "view_by_flood_fill.h"

#include "maze/game_state.h"
#include "maze/heading.h"
#include "platform/colours.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "view/depth_tables.h"
#include "view/view_square.h"

namespace {


// Eyes and mouth are drawn only nearer than this; the back dot only nearer
// than FIGURE_BACK_DEPTH.
constexpr int16_t FIGURE_FACE_DEPTH = 60;
constexpr int16_t FIGURE_BACK_DEPTH = 40;

constexpr float MOUTH_ASPECT = 0.5f;
constexpr float BACK_DOT_DIVISOR = 4.0f;

constexpr int16_t FIGURE_CENTRE_X = 160;
constexpr int16_t FIGURE_CENTRE_Y = 240;

// Which way the other player faces, as the viewer sees him.
enum class Look { FACE, FACING_LEFT, FACING_RIGHT, BACK };

Look lookBetween(Heading viewer, Heading other) {
    if (other == backOf(viewer)) return Look::FACE;
    if (other == leftOf(viewer)) return Look::FACING_LEFT;
    if (other == rightOf(viewer)) return Look::FACING_RIGHT;
    return Look::BACK;
}

void drawBlackDot(int16_t x, int16_t y, float radius) {
    drawCircle(x, y, radius, BLACK);
    floodFill(x, y, BLACK, BLACK);
}

void drawOpponentFigure(int16_t depth) {
    const int16_t p = game.currentPlayer;
    const auto cx = static_cast<int16_t>(halfScreenLeft(p) + FIGURE_CENTRE_X);
    const int16_t cy = FIGURE_CENTRE_Y;
    const int16_t r = perspective.figureRadius[depth];
    const int16_t e = perspective.ballRadius[depth];
    const auto s = static_cast<int16_t>(r / 2);

    drawCircle(cx, cy, r, YELLOW);
    floodFill(cx, cy, YELLOW, YELLOW);

    const auto eyesY = static_cast<int16_t>(cy - s);
    const auto rightEyeX = static_cast<int16_t>(cx + s);
    const auto leftEyeX = static_cast<int16_t>(cx - s);
    const auto mouthY = static_cast<int16_t>(cy + s);
    switch (lookBetween(game.players[p].heading, game.players[1 - p].heading)) {
        case Look::FACE:
            if (depth >= FIGURE_FACE_DEPTH) break;
            drawCircle(rightEyeX, eyesY, e, BLACK);
            drawCircle(leftEyeX, eyesY, e, BLACK);
            drawCircle(cx, mouthY, e, RED, FULL_CIRCLE, MOUTH_ASPECT);
            floodFill(rightEyeX, eyesY, BLACK, BLACK);
            floodFill(leftEyeX, eyesY, BLACK, BLACK);
            floodFill(cx, mouthY, RED, RED);
            break;
        case Look::FACING_LEFT:
            if (depth < FIGURE_FACE_DEPTH) drawBlackDot(leftEyeX, eyesY, e);
            break;
        case Look::FACING_RIGHT:
            if (depth < FIGURE_FACE_DEPTH) drawBlackDot(rightEyeX, eyesY, e);
            break;
        case Look::BACK:
            if (depth < FIGURE_BACK_DEPTH) drawBlackDot(cx, mouthY, static_cast<float>(e) / BACK_DOT_DIVISOR);
            break;
    }
}


// From this depth on the sides are marked by posts and single points only.
constexpr int16_t FAR_DEPTH = 20;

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

// The ceiling and floor edges of a side wall.
void drawWallEdges(const Sight& sight, const Side& side, int16_t d) {
    drawSideLine(sight, side, d, perspective.topY[d], perspective.topY[d + 1]);
    drawSideLine(sight, side, d, perspective.bottomY[d], perspective.bottomY[d + 1]);
}

// The far wall of a side passage that goes on in the viewing direction.
void drawSidePassageWall(const Sight& sight, const Side& side, int16_t d) {
    drawSideLine(sight, side, d, perspective.sideTopY[d], perspective.sideTopY[d + 1]);
    drawSideLine(sight, side, d, perspective.sideBottomY[d], perspective.sideBottomY[d + 1]);
}

// The wall that closes the side cell ahead, flat at the heights of the far plane.
void drawSideCellEnd(const Sight& sight, const Side& side, int16_t d) {
    drawSideLine(sight, side, d, perspective.topY[d + 1], perspective.topY[d + 1]);
    drawSideLine(sight, side, d, perspective.bottomY[d + 1], perspective.bottomY[d + 1]);
}

// A side of a near cell on the way to the wall ahead.
void drawNearSide(const Sight& sight, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    if (sideOpen(sight, side, d)) {
        drawPost(sight, side, j);
        if (sidePassageGoesOn(sight, side, d))
            drawSidePassageWall(sight, side, d);
        else
            drawSideCellEnd(sight, side, d);
    } else {
        drawWallEdges(sight, side, d);
        if (sideOpen(sight, side, j)) drawPost(sight, side, j);
    }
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
void drawSideBesideWallAhead(const Sight& sight, const Side& side, int16_t d) {
    const auto j = static_cast<int16_t>(d + 1);
    if (sideOpen(sight, side, d)) {
        if (sidePassageGoesOn(sight, side, d)) {
            drawSidePassageWall(sight, side, d);
            drawPost(sight, side, j);
        } else {
            // These continue the edges of the wall ahead: no corner between them.
            drawSideCellEnd(sight, side, d);
        }
    } else {
        drawWallEdges(sight, side, d);
        drawPost(sight, side, j);
    }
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
    drawCircle(cx, MAP_CENTRE_Y, MAP_RADIUS, LIGHT_GREEN);
    floodFill(cx, MAP_CENTRE_Y, LIGHT_GREEN, LIGHT_GREEN);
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

// Draws the sides of every cell whose way ahead is open; returns the depth
// of the first cell that is closed ahead. No open bit leads out of the
// maze, so the walk ends at a wall within it.
int16_t walkCorridor(const Sight& sight, const Side& right, const Side& left) {
    int16_t d = 0;
    while ((cellAt(sight, d) & sight.wayAhead) != 0) {
        if (d < FAR_DEPTH) {
            drawNearSide(sight, right, d);
            drawNearSide(sight, left, d);
        } else {
            drawFarSide(sight, right, d);
            drawFarSide(sight, left, d);
        }
        ++d;
    }
    return d;
}

void drawWallAhead(const Sight& sight, const Side& right, const Side& left, int16_t wallDepth) {
    const auto j = static_cast<int16_t>(wallDepth + 1);
    const auto xl = static_cast<int16_t>(sight.xo + perspective.leftX[j]);
    const auto xr = static_cast<int16_t>(sight.xo + perspective.rightX[j]);
    if (wallDepth < FAR_DEPTH) {
        drawLine(xl, perspective.topY[j], xr, perspective.topY[j], BLACK);
        drawLine(xl, perspective.bottomY[j], xr, perspective.bottomY[j], BLACK);
        drawSideBesideWallAhead(sight, right, wallDepth);
        drawSideBesideWallAhead(sight, left, wallDepth);
    } else {
        drawBox(xl, perspective.topY[j], xr, perspective.bottomY[j], BLACK);
    }
}

// The black edges close the ceiling and the floor off from the walls; the
// fills spread only to direct neighbours, so the diagonal steps of the edges
// hold them.
void colourOpenSpace(const Sight& sight) {
    const auto cx = static_cast<int16_t>(sight.xo + VIEW_CENTRE_X);
    floodFill(cx, static_cast<int16_t>(perspective.topY[0] + 1), LIGHT_BLUE, BLACK);
    floodFill(cx, static_cast<int16_t>(perspective.bottomY[0] - 1), BROWN, BLACK);
}

void drawBall(const Sight& sight, int16_t d) {
    const auto cx = static_cast<int16_t>(sight.xo + VIEW_CENTRE_X);
    const int16_t cy = perspective.bottomY[d + 1];
    const float radius = perspective.ballRadius[d];
    drawCircle(cx, cy, radius, LIGHT_GREY);
    floodFill(cx, cy, WHITE, LIGHT_GREY);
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

void drawViewByFloodFill(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const Sight sight{halfScreenLeft(p), viewer.x, viewer.y, stepToward(h), openBitToward(h)};
    const Side right = sideToward(perspective.rightX, rightOf(h));
    const Side left = sideToward(perspective.leftX, leftOf(h));

    printCoordinatesLine(p, viewer);
    printStatusLine();
    drawBallMap(sight);
    clearView(p);
    const int16_t wallDepth = walkCorridor(sight, right, left);
    drawWallAhead(sight, right, left, wallDepth);
    colourOpenSpace(sight);
    drawBallsAndOtherPlayer(sight, wallDepth, game.players[1 - p]);
}
