// What a player's screen shows him, as the game draws it. His corridor view
// and ball map, drawn at the end of each of his own actions: the sides of the
// cells straight ahead as far as the view tells one plane from the next, the
// balls in them, the other player's look when his figure stands there, and
// the balls of the ball map's disc. The status lines, drawn at every action:
// both players' cells (the coordinates lines), lives, scores and balls left.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "computer/known_maze.h"

struct SeenSide {
    Cell cell;
    Heading toward;
    bool open;
};

struct SeenBall {
    Cell cell;
    bool ball;
};

struct Screenful {
    int64_t tick = 0;       // when the screen showed it
    bool viewDrawn = false;  // his own view and ball map were drawn just now
    std::vector<SeenSide> sides;
    std::vector<SeenBall> balls;     // down the corridor
    std::vector<SeenBall> mapBalls;  // on the ball map
    Cell own{}, other{};
    std::optional<Heading> otherHeading;  // his look in the corridor view
    int16_t ballsLeft = 0;
    int16_t ownLives = 0, otherLives = 0;
    int32_t ownScore = 0, otherScore = 0;
};

// The nearest depth whose cell the corridor view draws as thin as a single
// plane; the cells before it are told apart.
int16_t sightDepth();

// What player `viewer`'s screen shows once the current action has drawn;
// with viewDrawn, his own view and ball map were among what it drew. A bitten
// player's view is covered in red: he sees it only after his next action.
void lookAtScreen(int16_t viewer, bool viewDrawn, int64_t tick, Screenful& into);
