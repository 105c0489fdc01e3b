#include "maze/grow.h"

#include "maze/game_state.h"
#include "platform/draw.h"
#include "platform/random.h"

namespace {

// One step along an axis: the east or south neighbour is one step on, the
// west or north one a step back.
struct Axis {
    int16_t dx;
    int16_t dy;
};
constexpr Axis EAST_WEST{1, 0};
constexpr Axis SOUTH_NORTH{0, 1};

void drawPassage(int16_t cx, int16_t cy, int16_t nx, int16_t ny) {
    drawLine(static_cast<int16_t>(2 * cx), static_cast<int16_t>(2 * cy), static_cast<int16_t>(2 * nx),
             static_cast<int16_t>(2 * ny), PASSAGE_COLOUR);
}

void joinSide(int16_t cx, int16_t cy, int16_t nx, int16_t ny) {
    if (game.maze[nx][ny] != CELL_VISITED) return;
    game.maze[cx][cy] = CELL_VISITED;
    drawPassage(cx, cy, nx, ny);
}

// The draw comes before the neighbour is looked at, whatever the neighbour is.
void carveSide(int16_t cx, int16_t cy, int16_t nx, int16_t ny) {
    const float r = randomUnit();
    if (r <= CARVE_THRESHOLD || game.maze[nx][ny] != CELL_UNVISITED) return;
    game.maze[nx][ny] = CELL_VISITED;
    drawPassage(cx, cy, nx, ny);
}

void growAlong(int16_t cx, int16_t cy, Axis axis) {
    const int16_t along = axis.dx != 0 ? cx : cy;
    const bool hasNext = along < game.level;
    const bool hasPrevious = along > 0;
    const int16_t nextX = static_cast<int16_t>(cx + axis.dx), nextY = static_cast<int16_t>(cy + axis.dy);
    const int16_t previousX = static_cast<int16_t>(cx - axis.dx), previousY = static_cast<int16_t>(cy - axis.dy);
    // Joining looks at both sides, so a cell between two visited neighbours
    // gets both passages and closes a loop.
    if (game.maze[cx][cy] == CELL_UNVISITED) {
        if (hasNext) joinSide(cx, cy, nextX, nextY);
        if (hasPrevious) joinSide(cx, cy, previousX, previousY);
    } else {
        if (hasNext) carveSide(cx, cy, nextX, nextY);
        if (hasPrevious) carveSide(cx, cy, previousX, previousY);
    }
}

}  // namespace

void growEastWest(int16_t cx, int16_t cy) { growAlong(cx, cy, EAST_WEST); }

void growSouthNorth(int16_t cx, int16_t cy) { growAlong(cx, cy, SOUTH_NORTH); }
