// The grazer goes for the nearest ball it has seen, on the ball map or down
// its corridor, by the shortest way it knows of; with none in sight it heads
// for the nearest cell it has not yet seen empty, and with every ball beyond
// the other player it walks up to him. It bites the other right ahead and
// keeps out of his mouth when it sees him face it.
#include "computer/senses.h"

namespace {

constexpr float TURN_COST = 0.5f;

// The way whose cell lies nearest to what the map measures, straight on
// winning a tie, then chance; 0 when no cell toward a way it may take is
// reached. His own cell is one of them while it walks up to him: it turns to
// face him there, and bites.
Heading nearestWay(Mind& mind, const Senses& s, std::optional<Cell> mouth) {
    Heading chosen = 0;
    float best = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        const Cell next = neighbourToward(s.here, h);
        if (!waySeenOrBehind(mind, s, h) || next == mouth) continue;
        const int16_t toward = mind.toBalls.at(next);
        if (toward == DistanceMap::UNREACHED) continue;
        const float w = static_cast<float>(toward) + (h == s.me.heading ? 0.0f : TURN_COST) + mind.random.unit() * 0.1f;
        if (chosen == 0 || w < best) {
            chosen = h;
            best = w;
        }
    }
    return chosen;
}

}  // namespace

PlayerCommand chooseAsGrazer(Mind& mind) {
    const Senses s = senseOf(mind);
    if (canBite(mind, s)) return CMD_BITE;
    const std::optional<Cell> mouth = hisMouth(mind, s);
    const std::vector<Cell> nextCells = cellAndPassableNeighbours(mind.maze, s.here);
    const bool hunting = measuresWayUpToHim(mind, s);
    if (!hunting) mind.toBalls.measureToBalls(mind.maze, BallsSought::SEEN, nextCells, s.there);
    if (!hunting && mind.toBalls.at(s.here) == DistanceMap::UNREACHED)
        mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, s.there);
    // Every ball lies beyond the other player: up to him, and bite.
    if (!hunting && mind.toBalls.at(s.here) == DistanceMap::UNREACHED)
        mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, std::nullopt);
    const Heading chosen = nearestWay(mind, s, mouth);
    if (chosen == 0) return mind.maze.sideKnown(s.here, s.me.heading) ? CMD_TURN_BACK : CMD_NONE;
    return commandToFace(s.me.heading, chosen);
}
