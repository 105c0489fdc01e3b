#include "computer/senses.h"

#include <cstdlib>

namespace {

// How far from his start cell, each way, it leaves him alone: one sent back
// there is not hunted as he comes out again.
constexpr int16_t HOME_REACH = 1;

// Turns without a ball after which it gives up a hunt and goes back to the
// balls, so that two who hunt each other never freeze a level.
constexpr int32_t HUNT_PATIENCE = 30;

}  // namespace

Senses senseOf(const Mind& mind) {
    const PlayerState& me = game.players[mind.player];
    const Cell here = cellOf(me);
    const Cell there = mind.otherCell;
    const Cell hisStart = startCellOf(static_cast<int16_t>(1 - mind.player));
    const bool nearHisStart = std::abs(there.x - hisStart.x) + std::abs(there.y - hisStart.y) <= HOME_REACH;
    return {me, here, there, depthAhead(mind.maze, here, me.heading, there), there == hisStart, nearHisStart};
}

bool canBite(Mind& mind, const Senses& s) {
    if (s.seenAhead != 1 || s.onHisStart) return false;
    if (!mind.bitSinceBall) return true;
    const BallsSought sought = mind.perception().countsUnseenBalls ? BallsSought::BELIEVED : BallsSought::SEEN;
    mind.toBalls.measureToBalls(mind.maze, sought, std::span(&s.here, 1), s.there);
    return mind.toBalls.at(s.here) == DistanceMap::UNREACHED;
}

std::optional<Cell> hisMouth(const Mind& mind, const Senses& s) {
    if (!mind.otherHeading || !mind.maze.mayPass(s.there, *mind.otherHeading)) return std::nullopt;
    return neighbourToward(s.there, *mind.otherHeading);
}

bool waySeenOrBehind(const Mind& mind, const Senses& s, Heading h) {
    return mind.maze.knownOpen(s.here, h) || (h == backOf(s.me.heading) && mind.maze.mayPass(s.here, h));
}

bool measuresWayUpToHim(Mind& mind, const Senses& s) {
    const int16_t reach = mind.perception().chaseReach;
    if (reach == 0 || mind.bitSinceBall || s.nearHisStart || mind.turnsHungry >= HUNT_PATIENCE) return false;
    mind.toBalls.measure(mind.maze, std::span(&s.there, 1), std::nullopt, {{}, static_cast<int16_t>(reach + 1)});
    return mind.toBalls.at(s.here) <= reach;
}
