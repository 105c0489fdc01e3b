// The eater heads for the nearest ball by the shortest way, and bites when
// the other player stands right ahead with the way open.
#include "computer/mind.h"

namespace {

// The open heading whose cell lies nearest to what the map measures, straight
// on winning a tie, then chance; 0 when no cell toward an open side is reached.
Heading nearestWay(Mind& mind, const DistanceMap& map) {
    const PlayerState& me = game.players[mind.player];
    const Cell here = cellOf(me);
    Heading best = 0;
    float bestDistance = DistanceMap::UNREACHED;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        if (!openToward(here, h)) continue;
        const int16_t distance = map.at(neighbourToward(here, h));
        if (distance == DistanceMap::UNREACHED) continue;
        const float weighted =
            static_cast<float>(distance) + (h == me.heading ? 0.0f : 0.5f) + mind.random.unit() * 0.1f;
        if (best == 0 || weighted < bestDistance) {
            best = h;
            bestDistance = weighted;
        }
    }
    return best;
}

}  // namespace

PlayerCommand chooseAsEater(Mind& mind) {
    const PlayerState& me = game.players[mind.player];
    const PlayerState& other = game.players[1 - mind.player];
    if (depthInView(me, other) == 1) return CMD_BITE;
    const std::vector<Cell> nextCells = cellAndOpenNeighbours(cellOf(me));
    mind.toBalls.measureToBalls(mind.graph, nextCells, cellOf(other));
    Heading way = nearestWay(mind, mind.toBalls);
    if (way == 0) {
        // Every ball lies beyond the other player: up to him, and bite.
        mind.toBalls.measureToBalls(mind.graph, nextCells, std::nullopt);
        way = nearestWay(mind, mind.toBalls);
    }
    return way == 0 ? CMD_NONE : commandToFace(me.heading, way);
}
