// The wanderer explores: it heads for the nearest cell it has not yet seen
// empty down its corridor (it never looks at the ball map), takes a ball it
// has seen beside it, bites the other right ahead, keeps out of his mouth
// when it sees him face it, and now and then goes the wrong way.
#include "computer/senses.h"

namespace {

constexpr float WRONG_WAY_CHANCE = 0.08f;

}  // namespace

PlayerCommand chooseAsWanderer(Mind& mind) {
    const Senses s = senseOf(mind);
    if (canBite(mind, s)) return CMD_BITE;
    const std::optional<Cell> mouth = hisMouth(mind, s);
    const std::vector<Cell> nextCells = cellAndPassableNeighbours(mind.maze, s.here);
    mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, s.there);

    // The other player's cell is as good as a wall to it, and so is his mouth.
    Heading ways[4];
    int wayCount = 0;
    Heading chosen = 0;
    float fewest = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        const Cell next = neighbourToward(s.here, h);
        if (!waySeenOrBehind(mind, s, h) || next == s.there || next == mouth) continue;
        ways[wayCount++] = h;
        const bool ball = mind.maze.ball(next) == BallBelief::SEEN;
        // Straight on wins a tie, so a turn once made is kept.
        const float weight = static_cast<float>(mind.toBalls.at(next)) - (ball ? 0.5f : 0.0f) +
                             (h == s.me.heading ? 0.0f : 0.25f) + mind.random.unit() * 0.1f;
        if (chosen == 0 || weight < fewest) {
            chosen = h;
            fewest = weight;
        }
    }
    // No way it knows: a look behind.
    if (wayCount == 0) return mind.maze.sideKnown(s.here, s.me.heading) ? CMD_TURN_BACK : CMD_NONE;
    if (mind.random.unit() < WRONG_WAY_CHANCE)
        chosen = ways[static_cast<int>(mind.random.unit() * static_cast<float>(wayCount))];
    return commandToFace(s.me.heading, chosen);
}
