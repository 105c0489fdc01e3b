// The eater heads for the nearest ball it believes in by the shortest way it
// knows of, around the other player; it bites him right ahead and keeps out
// of his mouth when it sees him face it. With every ball beyond him it walks
// up to him.
#include "computer/senses.h"

namespace {

constexpr float TURN_COST = 0.5f;

// The way whose cell lies nearest to what the map measures, straight on
// winning a tie, then chance; 0 when no cell toward a way it knows is reached.
Heading nearestWay(Mind& mind, const Senses& s, std::optional<Cell> avoided) {
    Heading best = 0;
    float bestDistance = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        const Cell next = neighbourToward(s.here, h);
        if (!waySeenOrBehind(mind, s, h) || next == avoided) continue;
        const int16_t distance = mind.toBalls.at(next);
        if (distance == DistanceMap::UNREACHED) continue;
        const float weighted = static_cast<float>(distance) + (h == s.me.heading ? 0.0f : TURN_COST) +
                               mind.random.unit() * 0.1f;
        if (best == 0 || weighted < bestDistance) {
            best = h;
            bestDistance = weighted;
        }
    }
    return best;
}

}  // namespace

PlayerCommand chooseAsEater(Mind& mind) {
    const Senses s = senseOf(mind);
    if (canBite(mind, s)) return CMD_BITE;
    const std::vector<Cell> nextCells = cellAndPassableNeighbours(mind.maze, s.here);
    const std::optional<Cell> mouth = hisMouth(mind, s);
    if (measuresWayUpToHim(mind, s)) {
        const Heading way = nearestWay(mind, s, mouth);
        if (way != 0) return commandToFace(s.me.heading, way);
    }
    mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, s.there);
    Heading way = nearestWay(mind, s, mouth);
    if (way == 0) {
        // Every ball lies beyond the other player: up to him, and bite.
        mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, std::nullopt);
        way = nearestWay(mind, s, mouth);
    }
    if (way == 0) return mind.maze.sideKnown(s.here, s.me.heading) ? CMD_TURN_BACK : CMD_NONE;
    return commandToFace(s.me.heading, way);
}
