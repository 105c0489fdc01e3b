// The hunter weighs eating against biting and fleeing. It bites whenever it
// can, goes for the nearest balls around the other player, chases him when
// a bite is within reach, gets out of his way when he is coming at it, never
// stands where he can bite it on his next turn if it can help it, and never
// walks into a dead end with him near its mouth; kept from the balls too long,
// it takes its chances.
#include "computer/mind.h"
#include "maze/heading.h"

namespace {

constexpr int16_t FEAR_RADIUS = 2;   // steps within which it flees him coming at it
constexpr int16_t CHASE_RADIUS = 2;  // steps within which a bite is in reach
constexpr int16_t MOUTH_REACH = 2;   // steps from him to a dead end's mouth that close it
constexpr int16_t FAR_CAP = 50;      // distances beyond this all count alike
// The farthest from him that it looks: every rule about him asks at most of
// the cells next to it, with him no more than two steps away.
constexpr int16_t NEAR_REACH = 3;
constexpr int32_t HUNGER_LIMIT = 30;  // turns without a ball that it lets fear and dead ends hold it back
constexpr int32_t DESPERATION = 150;  // turns without a ball that it lets his bite hold it back

constexpr float TURN_COST = 0.5f;
constexpr float FEAR_WEIGHT = 3.0f;
constexpr float CHASE_WEIGHT = 2.0f;
constexpr float TRAP_COST = 200.0f;
constexpr float IMPATIENCE = 0.5f;  // per turn it has stood in the same cell
constexpr float BITTEN_COST = 1000.0f;
constexpr float UNSEEN_RISK = 0.001f;  // unseen, he is taken to face it one time in a thousand

float capped(int16_t distance) { return static_cast<float>(distance < FAR_CAP ? distance : FAR_CAP); }

// What the hunter knows of the other player as it chooses.
struct Situation {
    Cell here;
    Cell there;
    std::optional<Heading> otherHeading;  // as far as it can tell
    int16_t apart;                        // steps between them
    bool afraid;
    bool chasing;
    bool mouthGuarded;  // he is near the mouth of any dead end it might enter
    bool desperate;     // so long without a ball that it no longer minds his bite
};

// How likely he can bite a player in cell c on his next turn: c must be the
// open cell next to him, and he must face it.
float biteRiskAt(const Situation& s, const DistanceMap& toOther, Cell c) {
    if (toOther.at(c) != 1) return 0.0f;
    if (!s.otherHeading) return UNSEEN_RISK;
    return neighbourToward(s.there, *s.otherHeading) == c ? 1.0f : 0.0f;
}

void chooseBalls(Mind& mind, const Situation& s) {
    // With none but beyond him, the way to them leads through him, and a bite
    // clears it.
    const std::vector<Cell> nextCells = cellAndOpenNeighbours(s.here);
    mind.toBalls.measureToBalls(mind.graph, nextCells, s.there);
    if (mind.toBalls.at(s.here) == DistanceMap::UNREACHED)
        mind.toBalls.measureToBalls(mind.graph, nextCells, std::nullopt);
}

// The cell next to him on a shortest way from him to it: the cell he must
// face to come at it.
Cell wayInFromHim(const Mind& mind, const Situation& s) {
    Cell c = s.here;
    for (int16_t d = mind.toOther.at(c); d > 1; --d) {
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
            if (openToward(c, h) && mind.toOther.at(neighbourToward(c, h)) == d - 1) {
                c = neighbourToward(c, h);
                break;
            }
        }
    }
    return c;
}

float worth(Mind& mind, const Situation& s, Heading facing, Heading h) {
    // A turn back toward a wall is a wait: it stays where it is.
    const Cell next = openToward(s.here, h) ? neighbourToward(s.here, h) : s.here;
    const bool steps = h == facing && next != s.there;
    const Cell after = steps ? next : s.here;
    float score = -capped(mind.toBalls.at(next));
    if (h != facing) score -= TURN_COST;
    if (s.afraid) score += FEAR_WEIGHT * capped(mind.toOther.at(next));
    if (s.chasing) score -= CHASE_WEIGHT * capped(mind.toOther.at(next));
    if (!s.desperate) score -= BITTEN_COST * biteRiskAt(s, mind.toOther, after);
    if (!steps) score -= IMPATIENCE * static_cast<float>(mind.turnsInCell);
    // The last ball ends the level at once, wherever it lies.
    const bool lastBall = game.ballsLeft == 1 && (game.maze[next.x][next.y] & CELL_BALL) != 0;
    if (s.mouthGuarded && !lastBall && next != s.here && mind.toOther.at(next) > s.apart && leadsIntoDeadEnd(s.here, h))
        score -= TRAP_COST;
    return score + mind.random.unit() * 0.01f;
}

// What it can tell of the way he faces: what it sees while he stands in its
// view; otherwise the way of his last step, or the cell it was bitten in; and
// while he keeps to his cell, only that he still faces it.
void believeOtherHeading(Mind& mind, std::optional<Heading> seen, bool bitten, std::optional<Cell> cellBefore) {
    const Cell there = cellOf(game.players[1 - mind.player]);
    const std::optional<Cell> thereBefore = mind.otherCellBefore;
    mind.otherCellBefore = there;
    if (seen) {
        mind.otherHeading = seen;
        return;
    }
    if (bitten && cellBefore) {
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
            if (openToward(there, h) && neighbourToward(there, h) == *cellBefore) mind.otherHeading = h;
        return;
    }
    if (thereBefore == there) {
        // He stayed: he faces it still, or he has turned, or he faced a wall;
        // a way open before him would have taken him on.
        const Cell here = cellOf(game.players[mind.player]);
        if (mind.otherHeading && neighbourToward(there, *mind.otherHeading) != here) mind.otherHeading.reset();
        return;
    }
    mind.otherHeading.reset();
    if (!thereBefore) return;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (openToward(*thereBefore, h) && neighbourToward(*thereBefore, h) == there) mind.otherHeading = h;
}

}  // namespace

PlayerCommand chooseAsHunter(Mind& mind) {
    const PlayerState& me = game.players[mind.player];
    const PlayerState& other = game.players[1 - mind.player];
    const std::optional<Cell> cellBefore = mind.cellAfterChoice;
    const bool bitten = mind.livesBefore > me.lives;
    mind.livesBefore = me.lives;
    mind.turnsHungry = me.score > mind.scoreBefore ? 0 : mind.turnsHungry + 1;
    mind.scoreBefore = me.score;
    if (mind.lastCell == cellOf(me)) {
        ++mind.turnsInCell;
    } else {
        mind.turnsInCell = 0;
        mind.lastCell = cellOf(me);
    }
    const std::optional<int16_t> seenAt = depthInView(me, other);
    believeOtherHeading(mind, seenAt ? std::optional(other.heading) : std::nullopt, bitten, cellBefore);
    if (seenAt == 1) return CMD_BITE;
    // The last ball right ahead ends the level before he can do anything.
    const Cell ahead = neighbourToward(cellOf(me), me.heading);
    if (game.ballsLeft == 1 && openToward(cellOf(me), me.heading) && (game.maze[ahead.x][ahead.y] & CELL_BALL) != 0)
        return CMD_NONE;

    Situation s{cellOf(me), cellOf(other), mind.otherHeading, 0, false, false, false, false};
    mind.toOther.measure(mind.graph, std::span(&s.there, 1), std::nullopt, {{}, NEAR_REACH});
    s.apart = mind.toOther.at(s.here);
    // Coming at it: the cell he faces lies on his way to it.
    const bool comingAtMe = s.otherHeading && s.apart != DistanceMap::UNREACHED &&
                            neighbourToward(s.there, *s.otherHeading) == wayInFromHim(mind, s);
    // Face to face with an odd number of steps between, he must step into
    // its bite or turn away: it steps up.
    const bool winsFaceOff = seenAt && comingAtMe && *seenAt % 2 == 1;
    // Kept from the balls too long, it takes its chances: first it forgets
    // its fear and the dead ends, at last the bites too.
    const bool bold = mind.turnsHungry >= HUNGER_LIMIT;
    s.desperate = mind.turnsHungry >= DESPERATION;
    s.afraid = !bold && !winsFaceOff && ((s.apart <= FEAR_RADIUS && comingAtMe) || (s.apart <= 1 && !s.otherHeading));
    s.chasing = s.apart <= CHASE_RADIUS && seenAt && !comingAtMe;
    s.mouthGuarded = !bold && s.apart <= MOUTH_REACH;
    chooseBalls(mind, s);

    Heading best = 0;
    float bestWorth = 0.0f;
    mind.cellAfterChoice = s.here;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        if (!openToward(s.here, h) && h != backOf(me.heading)) continue;
        const float w = worth(mind, s, me.heading, h);
        if (best == 0 || w > bestWorth) {
            best = h;
            bestWorth = w;
            const bool steps = h == me.heading && openToward(s.here, h) && neighbourToward(s.here, h) != s.there;
            mind.cellAfterChoice = steps ? neighbourToward(s.here, h) : s.here;
        }
    }
    return commandToFace(me.heading, best);
}
