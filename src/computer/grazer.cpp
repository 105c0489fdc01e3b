// The grazer goes for the nearest ball it has seen, on the ball map or down
// its corridor, by the shortest way it knows of; with none in sight it heads
// for the nearest cell it has not yet seen empty. It bites the other right ahead and keeps
// out of his mouth when it sees him face it.
#include "computer/senses.h"

namespace {

constexpr float TURN_COST = 0.5f;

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
    Heading chosen = 0;
    float best = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        const Cell next = neighbourToward(s.here, h);
        if (!waySeenOrBehind(mind, s, h) || next == s.there || next == mouth) continue;
        const int16_t toward = mind.toBalls.at(next);
        if (toward == DistanceMap::UNREACHED) continue;
        const float w = static_cast<float>(toward) + (h == s.me.heading ? 0.0f : TURN_COST) + mind.random.unit() * 0.1f;
        if (chosen == 0 || w < best) {
            chosen = h;
            best = w;
        }
    }
    if (chosen == 0) return mind.maze.sideKnown(s.here, s.me.heading) ? CMD_TURN_BACK : CMD_NONE;
    return commandToFace(s.me.heading, chosen);
}
