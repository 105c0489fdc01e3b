#include "view/corridor_picture.h"

#include <algorithm>

#include "maze/game_state.h"
#include "view/view_square.h"

namespace {

// One view's line of sight: the viewer's cell, the step from the cell at
// depth k to the cell at depth k + 1 and the open bit toward the next cell
// deeper.
struct Sight {
    int16_t x;
    int16_t y;
    GridStep step;
    int16_t wayAhead;
};

// One side of the corridor, right or left as the viewer sees it: a corridor
// cell's bit toward it and the step from a corridor cell to the cell beside it.
struct Side {
    int16_t openBit;
    GridStep beside;
};

Side sideToward(Heading h) { return {openBitToward(h), stepToward(h)}; }

int16_t cellX(const Sight& sight, int16_t depth) { return static_cast<int16_t>(sight.x + depth * sight.step.x); }

int16_t cellY(const Sight& sight, int16_t depth) { return static_cast<int16_t>(sight.y + depth * sight.step.y); }

// Only asked where the side is open, so the cell beside lies in the maze.
bool sidePassageGoesOn(const Sight& sight, const Side& side, int16_t depth) {
    const int16_t besideX = static_cast<int16_t>(cellX(sight, depth) + side.beside.x);
    const int16_t besideY = static_cast<int16_t>(cellY(sight, depth) + side.beside.y);
    return (game.maze[besideX][besideY] & sight.wayAhead) != 0;
}

// The near cell's side at depth d, which the walk found open or not.
Opening openingOf(const Sight& sight, const Side& side, bool opens, int16_t d) {
    if (!opens) return Opening::WALL;
    return sidePassageGoesOn(sight, side, d) ? Opening::PASSAGE : Opening::SIDE_CELL;
}

}  // namespace

// One walk down the corridor as far as the first cell closed ahead, each
// cell read once; no open bit leads out of the maze, so it ends at a wall
// within it. Then the near sides' openings.
CorridorPicture corridorPictureToward(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const PlayerState& other = game.players[1 - p];
    const Sight sight{viewer.x, viewer.y, stepToward(h), openBitToward(h)};
    const Side right = sideToward(rightOf(h));
    const Side left = sideToward(leftOf(h));

    CorridorPicture picture{};
    picture.look = Look::BACK;
    CorridorShape& shape = picture.shape;
    shape.xo = halfScreenLeft(p);
    for (int16_t d = 0;; ++d) {
        const int16_t x = cellX(sight, d), y = cellY(sight, d);
        const int16_t cell = game.maze[x][y];
        const auto depth = static_cast<std::size_t>(d);
        picture.rightOpens.set(depth, (cell & right.openBit) != 0);
        picture.leftOpens.set(depth, (cell & left.openBit) != 0);
        if (d > 0 && other.x == x && other.y == y) {
            picture.seen[d] = Sighting::OTHER_PLAYER;
            picture.look = lookBetween(viewer.heading, other.heading);
        } else if (d > 0 && (cell & CELL_BALL) != 0) {
            picture.seen[d] = Sighting::BALL;
        }
        if ((cell & sight.wayAhead) == 0) {
            shape.wallDepth = d;
            break;
        }
    }
    shape.nearCells = std::min<int16_t>(static_cast<int16_t>(shape.wallDepth + 1), FAR_DEPTH);
    for (int16_t d = 0; d < shape.nearCells; ++d) {
        const auto depth = static_cast<std::size_t>(d);
        shape.right[d] = openingOf(sight, right, picture.rightOpens[depth], d);
        shape.left[d] = openingOf(sight, left, picture.leftOpens[depth], d);
    }
    return picture;
}
