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

int16_t cellAt(const Sight& sight, int16_t depth) { return game.maze[cellX(sight, depth)][cellY(sight, depth)]; }

bool sideOpen(const Sight& sight, const Side& side, int16_t depth) {
    return (cellAt(sight, depth) & side.openBit) != 0;
}

// Only asked where the side is open, so the cell beside lies in the maze.
bool sidePassageGoesOn(const Sight& sight, const Side& side, int16_t depth) {
    const int16_t besideX = static_cast<int16_t>(cellX(sight, depth) + side.beside.x);
    const int16_t besideY = static_cast<int16_t>(cellY(sight, depth) + side.beside.y);
    return (game.maze[besideX][besideY] & sight.wayAhead) != 0;
}

Opening openingOf(const Sight& sight, const Side& side, int16_t d) {
    if (!sideOpen(sight, side, d)) return Opening::WALL;
    return sidePassageGoesOn(sight, side, d) ? Opening::PASSAGE : Opening::SIDE_CELL;
}

// The corridor as far as the first cell closed ahead. No open bit leads out
// of the maze, so it ends at a wall within it.
CorridorShape corridorShape(const Sight& sight, const Side& right, const Side& left) {
    CorridorShape shape{};
    shape.xo = halfScreenLeft(game.currentPlayer);
    while ((cellAt(sight, shape.wallDepth) & sight.wayAhead) != 0) ++shape.wallDepth;
    shape.nearCells = std::min<int16_t>(static_cast<int16_t>(shape.wallDepth + 1), FAR_DEPTH);
    for (int16_t d = 0; d < shape.nearCells; ++d) {
        shape.right[d] = openingOf(sight, right, d);
        shape.left[d] = openingOf(sight, left, d);
    }
    return shape;
}

}  // namespace

CorridorPicture corridorPictureToward(Heading h) {
    const int16_t p = game.currentPlayer;
    const PlayerState& viewer = game.players[p];
    const PlayerState& other = game.players[1 - p];
    const Sight sight{viewer.x, viewer.y, stepToward(h), openBitToward(h)};
    const Side right = sideToward(rightOf(h));
    const Side left = sideToward(leftOf(h));

    CorridorPicture picture{};
    picture.shape = corridorShape(sight, right, left);
    picture.look = Look::BACK;
    const int16_t wallDepth = picture.shape.wallDepth;
    for (int16_t d = 0; d <= wallDepth; ++d) {
        picture.rightOpens[static_cast<std::size_t>(d)] = sideOpen(sight, right, d);
        picture.leftOpens[static_cast<std::size_t>(d)] = sideOpen(sight, left, d);
    }
    for (int16_t d = 1; d <= wallDepth; ++d) {
        if (other.x == cellX(sight, d) && other.y == cellY(sight, d)) {
            picture.seen[d] = Sighting::OTHER_PLAYER;
            picture.look = lookBetween(viewer.heading, other.heading);
        } else if ((cellAt(sight, d) & CELL_BALL) != 0) {
            picture.seen[d] = Sighting::BALL;
        }
    }
    return picture;
}
