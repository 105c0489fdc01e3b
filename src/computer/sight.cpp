/*
 * Fills a Screenful from the live game state with what one player's screen reveals. lookAtScreen
 * copies the status values every time, then, if the view was drawn, walks the corridor and scans
 * the ball map. Both only append, so the lists must be emptied first. sightDepth sets how far
 * along the corridor sides and balls are reported.
 */
#include "computer/sight.h"

#include "view/corridor_view.h"
#include "view/depth_tables.h"
#include "view/open_space.h"
#include "view/opponent_figure.h"

namespace {

// Headings count from 1, so heading 1 tests bit 1 and heading 4 tests bit 8 of the cell.
bool open(Cell c, Heading h) { return (game.maze[c.x][c.y] & (1 << (h - 1))) != 0; }

// Both bounds are inclusive: at level 3, x and y run from 0 to 3.
bool insideLevel(Cell c) { return c.x >= 0 && c.y >= 0 && c.x <= game.level && c.y <= game.level; }

// The corridor straight ahead, drawn cell by cell up to the wall ahead.
void lookDownTheCorridor(const PlayerState& me, const PlayerState& him, Screenful& into) {
    const Heading ahead = me.heading;
    const int16_t told = sightDepth();
    Cell c = cellOf(me);
    for (int16_t d = 0; d <= MAX_DEPTH; ++d) {
        const bool onward = open(c, ahead);
        if (d < told) {
            into.sides.push_back({c, ahead, onward});
            for (const Heading side : {rightOf(ahead), leftOf(ahead)}) {
                const bool sideOpen = open(c, side);
                into.sides.push_back({c, side, sideOpen});
                // A near side passage shows whether it goes on along the corridor.
                if (sideOpen && d < FAR_DEPTH) {
                    const Cell beside = neighbourToward(c, side);
                    into.sides.push_back({beside, ahead, open(beside, ahead)});
                }
            }
        }
        if (d > 0) {
            // His cell gets no ball entry, present or absent, so nothing is reported of a ball
            // where he stands.
            if (c == cellOf(him)) {
                if (d < FIGURE_FACE_DEPTH) into.otherHeading = him.heading;
            } else if (d < told && perspective.ballRadius[d] > 0) {
                into.balls.push_back({c, (game.maze[c.x][c.y] & CELL_BALL) != 0});
            }
        }
        if (!onward) return;
        c = neighbourToward(c, ahead);
    }
}

// The dots of the ball map that fall on its disc; the others land on black.
void lookAtTheBallMap(const PlayerState& me, Screenful& into) {
    constexpr int reach = MAP_RADIUS / MAP_CELL_PIXELS;
    for (int16_t i = -MAP_REACH; i <= MAP_REACH; ++i) {
        for (int16_t j = -MAP_REACH; j <= MAP_REACH; ++j) {
            // With a reach of 5, offset (3, 4) gives 25 and stays, while (4, 4) gives 32 and is
            // skipped.
            if (i * i + j * j > reach * reach) continue;
            const Cell c{static_cast<int16_t>(me.x + i), static_cast<int16_t>(me.y + j)};
            if (insideLevel(c)) into.mapBalls.push_back({c, (game.maze[c.x][c.y] & CELL_BALL) != 0});
        }
    }
}

}  // namespace

int16_t sightDepth() {
    // Stops at the first depth whose next plane has the same left edge: if leftX[4] and leftX[5]
    // are the first equal pair, it returns 4 and depths 0 to 3 are told.
    int16_t d = 1;
    while (d < MAX_DEPTH && perspective.leftX[d + 1] != perspective.leftX[d]) ++d;
    return d;
}

void lookAtScreen(int16_t viewer, bool viewDrawn, int64_t tick, Screenful& into) {
    const PlayerState& me = game.players[viewer];
    const PlayerState& him = game.players[1 - viewer];
    into.tick = tick;
    into.viewDrawn = viewDrawn;
    into.sides.clear();
    into.balls.clear();
    into.mapBalls.clear();
    into.otherHeading.reset();
    into.own = cellOf(me);
    into.other = cellOf(him);
    into.ballsLeft = game.ballsLeft;
    into.ownLives = me.lives;
    into.otherLives = him.lives;
    into.ownScore = me.score;
    into.otherScore = him.score;
    if (!viewDrawn) return;
    lookDownTheCorridor(me, him, into);
    lookAtTheBallMap(me, into);
}
