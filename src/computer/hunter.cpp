// The hunter weighs eating against biting and fleeing. It bites whenever it
// can, goes for the nearest balls around the other player, hunts him down
// when he is a few steps away, gets out of his way when he is coming at it, never
// stands where he can bite it on his next turn if it can help it, and never
// walks into a dead end with him near its mouth; kept from the balls too long,
// it takes its chances. The master plays the same game, reacting at once, and
// reckons with his turn too: it never steps next to him where he could turn
// and bite it before it can step on.
#include <algorithm>

#include "computer/senses.h"

namespace {

// Distances to him beyond this all count alike.
constexpr int16_t OTHER_CAP = 50;
// The farthest from him that it looks, but for a hunt: every rule about him
// asks at most of the cells next to it, with him no more than two steps away.
constexpr int16_t NEAR_REACH = 3;

constexpr int16_t FEAR_RADIUS = 2;   // steps within which it flees him coming at it
constexpr int16_t MOUTH_REACH = 2;   // steps from him to a dead end's mouth that close it
constexpr int32_t HUNGER_LIMIT = 30;  // turns without a ball that it lets fear and dead ends hold it back
constexpr int32_t DESPERATION = 150;  // turns without a ball that it lets his bite hold it back

constexpr float UNSEEN_RISK = 0.001f;  // unsure, it takes him to face it one time in a thousand

constexpr float TURN_COST = 0.5f;
constexpr float FEAR_WEIGHT = 3.0f;
constexpr float CHASE_WEIGHT = 2.0f;
constexpr float TRAP_COST = 200.0f;
constexpr float IMPATIENCE = 0.5f;  // per turn it has stood in the same cell
constexpr float BITTEN_COST = 1000.0f;
constexpr float NO_BALL_COST = 20000.0f;  // no ball it believes in beyond this cell

float capped(int16_t distance, int16_t cap) { return static_cast<float>(distance < cap ? distance : cap); }

// What the hunter knows of the other player as it chooses.
struct Situation {
    Cell here;
    Cell there;
    std::optional<Heading> otherHeading;  // as far as it can tell
    uint8_t otherHeadings;                // the ways he may face
    bool weighsEachWay;                   // fears each of them alike, and his turn; else only the way it is sure of
    int16_t apart;                        // steps between them
    bool afraid;
    bool chasing;
    bool mouthGuarded;  // he is near the mouth of any dead end it might enter
    bool desperate;     // so long without a ball that it no longer minds his bite
    bool spared = false;  // it does not bite him: he is on his start cell, or just bitten
};

// How likely he can bite a player in cell c on his next turn: c must be the
// open cell next to him, and he must face it.
float biteRiskAt(const Situation& s, const DistanceMap& toOther, Cell c) {
    if (toOther.at(c) != 1) return 0.0f;
    if (!s.weighsEachWay) {
        if (!s.otherHeading) return UNSEEN_RISK;
        return neighbourToward(s.there, *s.otherHeading) == c ? 1.0f : 0.0f;
    }
    // As likely as any other way he may face.
    int ways = 0;
    bool towardIt = false;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        if ((s.otherHeadings & (1 << (h - 1))) == 0) continue;
        ++ways;
        towardIt = towardIt || neighbourToward(s.there, h) == c;
    }
    return towardIt ? 1.0f / static_cast<float>(ways) : 0.0f;
}

void chooseBalls(Mind& mind, const Situation& s) {
    const std::vector<Cell> nextCells = cellAndPassableNeighbours(mind.maze, s.here);
    // With none but beyond him, the way to them leads through him, and a bite
    // clears it.
    mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, s.there);
    if (mind.toBalls.at(s.here) == DistanceMap::UNREACHED)
        mind.toBalls.measureToBalls(mind.maze, BallsSought::BELIEVED, nextCells, std::nullopt);
}

// The cell next to him on a shortest way from him to it: the cell he must
// face to come at it.
Cell wayInFromHim(const Mind& mind, const Situation& s) {
    Cell c = s.here;
    for (int16_t d = mind.toOther.at(c); d > 1; --d) {
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
            if (mind.maze.mayPass(c, h) && mind.toOther.at(neighbourToward(c, h)) == d - 1) {
                c = neighbourToward(c, h);
                break;
            }
        }
    }
    return c;
}

// Stepping toward h into a cell next to him from which it cannot step on at
// its next action (a wall ahead, or him where it does not bite him): he turns
// to face that cell before it can turn to leave, and bites.
bool cornered(const Mind& mind, const Situation& s, Cell next, Heading h) {
    if (mind.toOther.at(next) != 1) return false;
    const Cell onward = neighbourToward(next, h);
    if (onward == s.there) return s.spared;
    return !mind.maze.knownOpen(next, h);
}

float worth(Mind& mind, const Situation& s, Heading facing, Heading h) {
    // A turn back toward a wall is a wait: it stays where it is.
    const Cell next = mind.maze.knownOpen(s.here, h) ? neighbourToward(s.here, h) : s.here;
    const bool steps = h == facing && next != s.there;
    const Cell after = steps ? next : s.here;
    // Facing him it cannot step: the balls are as far as from where it stands.
    const int16_t toBall = mind.toBalls.at(next == s.there ? s.here : next);
    float score = toBall == DistanceMap::UNREACHED ? -NO_BALL_COST : -static_cast<float>(toBall);
    if (h != facing) score -= TURN_COST;
    if (s.afraid) score += FEAR_WEIGHT * capped(mind.toOther.at(next), OTHER_CAP);
    if (s.chasing) score -= CHASE_WEIGHT * capped(mind.toOther.at(next), OTHER_CAP);
    if (!s.desperate) score -= BITTEN_COST * biteRiskAt(s, mind.toOther, after);
    // The last ball ends the level at once, wherever it lies.
    const bool lastBall = mind.ballsLeft == 1 && mind.believesBall(next);
    if (s.weighsEachWay && !s.desperate && !lastBall && steps && cornered(mind, s, next, h)) score -= BITTEN_COST;
    if (!steps) score -= IMPATIENCE * static_cast<float>(mind.turnsInCell);
    if (s.mouthGuarded && !lastBall && next != s.here && mind.toOther.at(next) > s.apart &&
        leadsIntoDeadEnd(mind.maze, s.here, h))
        score -= TRAP_COST;
    return score + mind.random.unit() * 0.01f;
}

PlayerCommand chooseLikeHunter(Mind& mind) {
    const Senses senses = senseOf(mind);
    const PlayerState& me = senses.me;
    if (canBite(mind, senses)) return CMD_BITE;
    // The last ball right ahead ends the level before he can do anything.
    const Cell ahead = neighbourToward(senses.here, me.heading);
    if (mind.ballsLeft == 1 && mind.maze.knownOpen(senses.here, me.heading) && mind.believesBall(ahead))
        return CMD_NONE;

    Situation s{senses.here, senses.there,  mind.otherHeading, mind.otherHeadings,
                mind.perception().weighsEachWayHeMayFace, 0, false, false, false, false};
    const int16_t chaseReach = mind.perception().chaseReach;
    const auto reach = std::max<int16_t>(NEAR_REACH, static_cast<int16_t>(chaseReach + 1));
    mind.toOther.measure(mind.maze, std::span(&s.there, 1), std::nullopt, {{}, reach});
    s.apart = mind.toOther.at(s.here);
    // Coming at it: the cell he faces lies on his way to it.
    const bool comingAtMe = s.otherHeading && s.apart != DistanceMap::UNREACHED &&
                            neighbourToward(s.there, *s.otherHeading) == wayInFromHim(mind, s);
    // Face to face with an odd number of steps between, he must step into
    // its bite or turn away: it steps up.
    const bool winsFaceOff = senses.seenAhead && comingAtMe && *senses.seenAhead % 2 == 1;
    // Kept from the balls too long, it takes its chances: first it forgets
    // its fear and the dead ends, at last the bites too.
    const bool bold = mind.turnsHungry >= HUNGER_LIMIT;
    s.desperate = mind.turnsHungry >= DESPERATION;
    s.spared = mind.sparesHim();
    s.afraid = !bold && !winsFaceOff && ((s.apart <= FEAR_RADIUS && comingAtMe) || (s.apart <= 1 && !s.otherHeading));
    // It hunts him down any way round, from as far as its kind reaches, but
    // only what it may bite: one sent back to his start cell is not chased
    // there or next to it, nor one it has just bitten; and kept from the
    // balls too long, it goes back to them.
    s.chasing = !bold && s.apart <= chaseReach && !comingAtMe && !senses.nearHisStart && !mind.bitSinceBall;
    s.mouthGuarded = !bold && s.apart <= MOUTH_REACH;
    chooseBalls(mind, s);

    Heading best = 0;
    float bestWorth = 0.0f;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
        if (!mind.maze.knownOpen(s.here, h) && h != backOf(me.heading)) continue;
        const float w = worth(mind, s, me.heading, h);
        if (best == 0 || w > bestWorth) {
            best = h;
            bestWorth = w;
        }
    }
    return commandToFace(me.heading, best);
}

}  // namespace

PlayerCommand chooseAsHunter(Mind& mind) { return chooseLikeHunter(mind); }

PlayerCommand chooseAsMaster(Mind& mind) { return chooseLikeHunter(mind); }
