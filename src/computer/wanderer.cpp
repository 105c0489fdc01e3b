// The wanderer explores: it goes where it has been least, takes a ball it
// sees beside it, never bites, and turns a little late and now and then the
// wrong way.
#include "computer/mind.h"

namespace {

constexpr float LATE_TURN_CHANCE = 0.25f;
constexpr float WRONG_WAY_CHANCE = 0.08f;

}  // namespace

PlayerCommand chooseAsWanderer(Mind& mind) {
    const PlayerState& me = game.players[mind.player];
    const Cell here = cellOf(me);
    const Cell there = cellOf(game.players[1 - mind.player]);
    auto visitsOf = [&](Cell c) -> int32_t& { return mind.visits[mind.graph.indexOf(c)]; };
    if (mind.lastCell != here) {
        ++visitsOf(here);
        mind.lastCell = here;
    }

    // The other player's cell is as good as a wall to it.
    Heading ways[4];
    int wayCount = 0;
    Heading chosen = 0;
    float fewest = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        const Cell next = neighbourToward(here, h);
        if (!openToward(here, h) || next == there) continue;
        ways[wayCount++] = h;
        const bool ball = (game.maze[next.x][next.y] & CELL_BALL) != 0;
        // Straight on wins a tie, so a turn once made is kept.
        const float weight = static_cast<float>(visitsOf(next)) - (ball ? 0.5f : 0.0f) +
                             (h == me.heading ? 0.0f : 0.25f) + mind.random.unit() * 0.1f;
        if (chosen == 0 || weight < fewest) {
            chosen = h;
            fewest = weight;
        }
    }
    if (wayCount == 0) return CMD_NONE;
    if (mind.random.unit() < WRONG_WAY_CHANCE)
        chosen = ways[static_cast<int>(mind.random.unit() * static_cast<float>(wayCount))];
    if (chosen != me.heading && mind.random.unit() < LATE_TURN_CHANCE) return CMD_NONE;
    return commandToFace(me.heading, chosen);
}
