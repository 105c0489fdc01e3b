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
#include "view/plane_marks.h"
#include "view/shown_squares.h"
#include "view/view_square.h"

namespace {

constexpr int16_t VIEW_CENTRE_X = 160;

constexpr int16_t MAP_CENTRE_X = 160;
constexpr int16_t MAP_CENTRE_Y = 40;
constexpr int16_t MAP_HALF_SIZE = 30;
constexpr int16_t NEEDLE_LENGTH = 30;  // from the centre of the ball map

// One side of the corridor, right or left as the viewer sees it: where its
// edge lies at each plane of the viewer's half, and what its near cells
// show.
struct Side {
    int16_t xo;
    const DepthTable& edgeX;
    const SignedIndexArray<Opening, FAR_DEPTH>& openings;
};

int16_t edgeAt(const Side& side, int16_t plane) { return static_cast<int16_t>(side.xo + side.edgeX[plane]); }

// A line along the side across the cell at depth d, from height yNear at
// plane d to height yFar at plane d + 1.
void drawSideLine(const Painter& painter, const Side& side, int16_t d, int16_t yNear, int16_t yFar) {
    painter.line(edgeAt(side, d), yNear, edgeAt(side, static_cast<int16_t>(d + 1)), yFar, BLACK);
}

// Where the wall a near side shows meets the ceiling and the floor.
void drawSideEdges(const Painter& painter, const Side& side, int16_t d) {
    const SideEdges edges = sideEdges(side.openings[d], d);
    drawSideLine(painter, side, d, edges.topNear, edges.topFar);
    drawSideLine(painter, side, d, edges.bottomNear, edges.bottomFar);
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

// Where the sides of the near cells meet the ceiling and the floor, as far
// as the wall ahead; and the points of the far sides' walls.
void drawSideEdgesAndPoints(const Painter& painter, const Side& right, const Side& left, int16_t wallDepth,
                            int16_t xo, const PlaneMarks& marks) {
    for (int16_t d = 0; d <= std::min<int16_t>(wallDepth, FAR_DEPTH - 1); ++d) {
        drawSideEdges(painter, right, d);
        drawSideEdges(painter, left, d);
    }
    for (int i = 0; i < marks.pointCount; ++i) {
        const PlaneMarks::Mark& point = marks.points[static_cast<std::size_t>(i)];
        const auto x = static_cast<int16_t>(xo + point.x);
        painter.point(x, perspective.topY[point.plane], BLACK);
        painter.point(x, perspective.bottomY[point.plane], BLACK);
    }
}

// The wall ahead's top and bottom edges; its corners' posts stand with the
// others.
void drawWallAhead(const Painter& painter, int16_t xo, int16_t wallDepth) {
    const auto j = static_cast<int16_t>(wallDepth + 1);
    const auto xl = static_cast<int16_t>(xo + perspective.leftX[j]);
    const auto xr = static_cast<int16_t>(xo + perspective.rightX[j]);
    painter.run(xl, xr, perspective.topY[j], BLACK);
    painter.run(xl, xr, perspective.bottomY[j], BLACK);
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

// The square: its walls, ceiling, floor and posts, the corridor's other
// edges over them, and the balls and the other player in it.
void paintSquare(const Painter& painter, const CorridorPicture& picture) {
    const CorridorShape& shape = picture.shape;
    const Side right{shape.xo, perspective.rightX, shape.right};
    const Side left{shape.xo, perspective.leftX, shape.left};
    const PlaneMarks marks = planeMarks(picture);
    writeViewSquare(painter, shape, marks);
    drawSideEdgesAndPoints(painter, right, left, shape.wallDepth, shape.xo, marks);
    drawWallAhead(painter, shape.xo, shape.wallDepth);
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
