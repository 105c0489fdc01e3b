#include "computer/mind.h"

#include <cstdlib>

namespace {

// In strength order: each reacts sooner and keeps more of what it saw than
// the one before.
constexpr Perception WANDERER_EYES{78, 0, false, false, false, false, 0.25f, false, false, 0};
constexpr Perception GRAZER_EYES{56, 0, false, false, false, true, 0.15f, false, false, 2};
constexpr Perception EATER_EYES{34, 8, true, true, true, true, 0.08f, false, false, 2};
constexpr Perception HUNTER_EYES{12, KEEPS_WHOLE_MAZE, true, true, true, true, 0.03f, true, false, 4};
constexpr Perception MASTER_EYES{0, KEEPS_WHOLE_MAZE, true, true, true, true, 0.0f, true, true, 6};

bool nextTo(Cell a, Cell b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

Heading headingFromTo(Cell from, Cell to) {
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (neighbourToward(from, h) == to) return h;
    return 0;
}

uint8_t bitOf(Heading h) { return static_cast<uint8_t>(1u << (h - 1)); }

void believeHeadings(Mind& mind, uint8_t headings) {
    mind.otherHeadings = headings;
    mind.otherHeading.reset();
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (headings == bitOf(h)) mind.otherHeading = h;
}

}  // namespace

const Perception& perceptionOf(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::WANDERER: return WANDERER_EYES;
    case PlayerKind::GRAZER: return GRAZER_EYES;
    case PlayerKind::EATER: return EATER_EYES;
    case PlayerKind::HUNTER: return HUNTER_EYES;
    case PlayerKind::MASTER:
    case PlayerKind::HUMAN: break;
    }
    return MASTER_EYES;
}

void Mind::beginLevel() {
    const auto stream = static_cast<uint32_t>(game.level * 2 + player + 1);
    random = RandomStream(randomSeedBits() ^ (stream * 0x2545F491u));
    maze.begin(game.level);
    // The maze screen showed every passage; it keeps those near its start.
    const int16_t start = startCellOf(player).x;
    const int16_t kept = perception().keptRadius;
    for (int16_t x = 0; x <= game.level; ++x) {
        for (int16_t y = 0; y <= game.level; ++y) {
            if (std::abs(x - start) > kept || std::abs(y - start) > kept) continue;
            for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
                maze.learnSide({x, y}, h, (game.maze[x][y] & (1 << (h - 1))) != 0);
        }
    }
    // Each level starts both players on their start cells.
    otherCell = startCellOf(static_cast<int16_t>(1 - player));
    believeHeadings(*this, ANY_HEADING);
    // Who keeps his start cell of the maze screen knows the way the level
    // starts him facing.
    const Cell hisStart = otherCell;
    const Heading across = player == LEFT_PLAYER ? HEADING_WEST : HEADING_EAST;
    const Heading along = player == LEFT_PLAYER ? HEADING_NORTH : HEADING_SOUTH;
    if (maze.sideKnown(hisStart, across)) believeHeadings(*this, bitOf(maze.knownOpen(hisStart, across) ? across : along));
    ballsLeft = game.ballsLeft;
    livesSeen = game.players[player].lives;
    otherLivesSeen = game.players[1 - player].lives;
    bitSinceBall = false;
    otherScoreSeen = game.players[1 - player].score;
    ownCellSeen = startCellOf(player);
    pending.clear();
    lastCell.reset();
    turnsInCell = 0;
    scoreBefore = game.players[player].score;
    turnsHungry = 0;
}

void Mind::see(bool viewDrawn, int64_t tick) {
    pending.emplace_back();
    lookAtScreen(player, viewDrawn, tick, pending.back());
}

namespace {

// The ways he may face after an action in which he kept to his cell, from
// the ways he might have faced before it: a turn back, a turn to a side that
// may be open, or, where he could not step on (a wall, or it, ahead), still
// the same way.
uint8_t afterStaying(const Mind& mind, Cell there, Cell own, uint8_t before) {
    uint8_t after = 0;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        if ((before & bitOf(h)) == 0) continue;
        after |= bitOf(backOf(h));
        for (const Heading side : {rightOf(h), leftOf(h)})
            if (mind.maze.mayPass(there, side)) after |= bitOf(side);
        if (!mind.maze.mayPass(there, h) || neighbourToward(there, h) == own) after |= bitOf(h);
    }
    return after;
}

// What it makes of the way he faces: what it saw of his look; otherwise the
// way of his last step, or the cell he bit it in; and while he keeps to his
// cell, the ways his turns may have left him facing.
void believeOtherHeading(Mind& mind, const Screenful& s, bool bitten) {
    const Cell before = mind.otherCell;
    if (s.otherHeading) {
        believeHeadings(mind, bitOf(*s.otherHeading));
    } else if (!mind.perception().readsHisSteps) {
        // Only what it sees: his look goes stale as soon as he acts.
        if (!s.viewDrawn) believeHeadings(mind, ANY_HEADING);
    } else if (s.viewDrawn) {
        // Its own action: he moved only if it bit him back to his start.
        if (before != s.other) believeHeadings(mind, ANY_HEADING);
    } else if (bitten && mind.ownCellSeen && nextTo(s.other, *mind.ownCellSeen)) {
        believeHeadings(mind, bitOf(headingFromTo(s.other, *mind.ownCellSeen)));
    } else if (before == s.other) {
        believeHeadings(mind, afterStaying(mind, s.other, s.own, mind.otherHeadings));
    } else if (nextTo(before, s.other)) {
        believeHeadings(mind, bitOf(headingFromTo(before, s.other)));
    } else {
        believeHeadings(mind, ANY_HEADING);
    }
}

}  // namespace

void Mind::takeIn(int64_t now) {
    const Perception& eyes = perception();
    while (!pending.empty() && pending.front().tick <= now - eyes.reactionTicks) {
        const Screenful& s = pending.front();
        for (const SeenSide& side : s.sides) maze.learnSide(side.cell, side.toward, side.open);
        for (const SeenBall& ball : s.balls) maze.learnBall(ball.cell, ball.ball);
        if (eyes.readsBallMap)
            for (const SeenBall& ball : s.mapBalls) maze.learnBall(ball.cell, ball.ball);
        maze.learnBall(s.own, false);
        if (eyes.watchesTrail) {
            maze.learnBall(s.other, false);
            if (nextTo(otherCell, s.other)) maze.learnSide(otherCell, headingFromTo(otherCell, s.other), true);
        }
        const bool bitten = s.ownLives < livesSeen;
        believeOtherHeading(*this, s, bitten);
        otherCell = s.other;
        ownCellSeen = s.own;
        ballsLeft = s.ballsLeft;
        livesSeen = s.ownLives;
        // Once he has eaten a ball since its bite, he is back in the level.
        if (s.otherScore > otherScoreSeen) bitSinceBall = false;
        if (s.otherLives < otherLivesSeen) bitSinceBall = true;
        otherLivesSeen = s.otherLives;
        otherScoreSeen = s.otherScore;
        pending.pop_front();
    }
}

Cell startCellOf(int16_t player) {
    const auto corner = static_cast<int16_t>(player == LEFT_PLAYER ? 0 : game.level);
    return {corner, corner};
}

bool Mind::believesBall(Cell c) const {
    return soughtBall(maze, perception().countsUnseenBalls ? BallsSought::BELIEVED : BallsSought::SEEN, c);
}

bool Mind::sparesHim() const { return bitSinceBall || otherCell == startCellOf(static_cast<int16_t>(1 - player)); }

void noteOwnTurn(Mind& mind) {
    const PlayerState& me = game.players[mind.player];
    const Cell here = cellOf(me);
    mind.maze.learnBall(here, false);
    if (mind.lastCell == here) {
        ++mind.turnsInCell;
    } else {
        // It walked in from the cell before.
        if (mind.lastCell && nextTo(*mind.lastCell, here))
            mind.maze.learnSide(*mind.lastCell, headingFromTo(*mind.lastCell, here), true);
        mind.turnsInCell = 0;
        mind.lastCell = here;
    }
    const bool ate = me.score > mind.scoreBefore;
    mind.turnsHungry = ate ? 0 : mind.turnsHungry + 1;
    if (ate) mind.bitSinceBall = false;
    mind.scoreBefore = me.score;
}

namespace {

PlayerCommand chooseAsItsKind(Mind& mind) {
    switch (mind.kind) {
    case PlayerKind::WANDERER: return chooseAsWanderer(mind);
    case PlayerKind::GRAZER: return chooseAsGrazer(mind);
    case PlayerKind::EATER: return chooseAsEater(mind);
    case PlayerKind::HUNTER: return chooseAsHunter(mind);
    case PlayerKind::MASTER: return chooseAsMaster(mind);
    case PlayerKind::HUMAN: break;
    }
    return CMD_NONE;
}

}  // namespace

PlayerCommand chooseCommand(Mind& mind) {
    noteOwnTurn(mind);
    const PlayerCommand command = chooseAsItsKind(mind);
    // A turn to the side now and then comes a turn late: it walks on, or waits.
    const bool sideways = command == CMD_TURN_RIGHT || command == CMD_TURN_LEFT;
    if (sideways && mind.random.unit() < mind.perception().lateTurnChance) return CMD_NONE;
    if (command != CMD_NONE) return command;
    // Walking on, a bite may wait pending for him to step up; but one he has
    // just had, or one on his start cell, is taken back with a turn.
    const PlayerState& me = game.players[mind.player];
    const bool spare = mind.sparesHim();
    if (me.command == CMD_BITE && spare && depthAhead(mind.maze, cellOf(me), me.heading, mind.otherCell) == 1)
        return CMD_TURN_BACK;
    return mind.perception().keepsBiteReady && !spare ? CMD_BITE : CMD_NONE;
}
