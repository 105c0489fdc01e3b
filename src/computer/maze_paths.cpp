#include "computer/maze_paths.h"

#include <array>

PlayerCommand commandToFace(Heading facing, Heading wanted) {
    if (wanted == rightOf(facing)) return CMD_TURN_RIGHT;
    if (wanted == leftOf(facing)) return CMD_TURN_LEFT;
    if (wanted == backOf(facing)) return CMD_TURN_BACK;
    return CMD_NONE;
}

bool soughtBall(const KnownMaze& maze, BallsSought sought, Cell c) {
    const BallBelief b = maze.ball(c);
    return b == BallBelief::SEEN || (b == BallBelief::PRESUMED && sought == BallsSought::BELIEVED);
}

namespace {

// The cells one step on from cell i, through the passages it may pass.
template <typename Visit>
void forEachNext(const KnownMaze& maze, std::size_t i, Visit visit) {
    const Cell c = maze.cellAt(i);
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (maze.mayPass(c, h)) visit(static_cast<uint32_t>(maze.indexOf(neighbourToward(c, h))));
}

// Within this many steps of every wanted cell a ball is found by small
// searches; farther, one search from all balls costs less.
constexpr int16_t NEAR_BALL_REACH = 12;

}  // namespace

void DistanceMap::measure(const KnownMaze& maze, std::span<const Cell> sources, std::optional<Cell> blocked,
                          SearchEnd end) {
    side = maze.side();
    distance.assign(maze.cellCount(), UNREACHED);
    queue.resize(maze.cellCount());
    int16_t* const reached = distance.data();
    uint32_t* const waiting = queue.data();
    std::size_t tail = 0;
    // The blocked cell reads as reached while the search runs, so it is never
    // entered, and as unreached once it is over.
    if (blocked) reached[maze.indexOf(*blocked)] = -1;
    for (const Cell source : sources) {
        const std::size_t i = maze.indexOf(source);
        if (reached[i] != UNREACHED) continue;
        reached[i] = 0;
        waiting[tail++] = static_cast<uint32_t>(i);
    }
    auto allWantedReached = [&] {
        for (const Cell c : end.wanted)
            if (reached[maze.indexOf(c)] == UNREACHED) return false;
        return true;
    };
    // Each cell is queued at most once, so the queue never outgrows the maze.
    // The queue holds the cells layer by layer, nearer first: as a layer's
    // turn comes, every nearer cell has its final distance.
    int16_t layer = -1;
    for (std::size_t head = 0; head < tail; ++head) {
        const uint32_t i = waiting[head];
        if (reached[i] != layer) {
            layer = reached[i];
            if (layer >= end.reach || (!end.wanted.empty() && allWantedReached())) break;
        }
        const auto further = static_cast<int16_t>(reached[i] + 1);
        forEachNext(maze, i, [&](uint32_t n) {
            if (reached[n] != UNREACHED) return;
            reached[n] = further;
            waiting[tail++] = n;
        });
    }
    if (blocked) reached[maze.indexOf(*blocked)] = UNREACHED;
}

std::optional<int16_t> DistanceMap::nearBall(const KnownMaze& maze, BallsSought sought, Cell from,
                                             std::optional<Cell> blocked, int16_t reach) {
    if (from == blocked) return DistanceMap::UNREACHED;
    if (soughtBall(maze, sought, from)) return 0;
    if (seenIn.size() != maze.cellCount() || ++searches == 0) {
        seenIn.assign(maze.cellCount(), 0);
        searches = 1;
    }
    queue.resize(maze.cellCount());
    std::size_t tail = 0;
    const std::size_t start = maze.indexOf(from);
    seenIn[start] = searches;
    if (blocked) seenIn[maze.indexOf(*blocked)] = searches;
    queue[tail++] = static_cast<uint32_t>(start);
    // Layer by layer, so the first ball met is a nearest one; `steps` is the
    // distance of the cells the head's layer reaches.
    int16_t steps = 1;
    for (std::size_t head = 0, layerEnd = tail; head < tail;) {
        if (head == layerEnd) {
            if (++steps > reach) return std::nullopt;
            layerEnd = tail;
        }
        bool found = false;
        forEachNext(maze, queue[head++], [&](uint32_t n) {
            if (found || seenIn[n] == searches) return;
            if (soughtBall(maze, sought, maze.cellAt(n))) {
                found = true;
                return;
            }
            seenIn[n] = searches;
            queue[tail++] = n;
        });
        if (found) return steps;
    }
    return DistanceMap::UNREACHED;
}

void DistanceMap::measureToBalls(const KnownMaze& maze, BallsSought sought, std::span<const Cell> wanted,
                                 std::optional<Cell> blocked) {
    std::array<int16_t, 5> near{};
    bool allNear = wanted.size() <= near.size();
    for (std::size_t i = 0; allNear && i < wanted.size(); ++i) {
        const std::optional<int16_t> steps = nearBall(maze, sought, wanted[i], blocked, NEAR_BALL_REACH);
        if (steps) near[i] = *steps;
        allNear = allNear && steps.has_value();
    }
    if (!allNear) {
        balls.clear();
        for (std::size_t i = 0; i < maze.cellCount(); ++i)
            if (soughtBall(maze, sought, maze.cellAt(i))) balls.push_back(maze.cellAt(i));
        measure(maze, balls, blocked, {wanted});
        return;
    }
    side = maze.side();
    distance.assign(maze.cellCount(), UNREACHED);
    for (std::size_t i = 0; i < wanted.size(); ++i) distance[maze.indexOf(wanted[i])] = near[i];
}

std::vector<Cell> cellAndPassableNeighbours(const KnownMaze& maze, Cell c) {
    std::vector<Cell> cells{c};
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (maze.mayPass(c, h)) cells.push_back(neighbourToward(c, h));
    return cells;
}

std::optional<int16_t> depthAhead(const KnownMaze& maze, Cell here, Heading h, Cell there) {
    Cell c = here;
    for (int16_t depth = 1; maze.knownOpen(c, h); ++depth) {
        c = neighbourToward(c, h);
        if (c == there) return depth;
    }
    return std::nullopt;
}

bool leadsIntoDeadEnd(const KnownMaze& maze, Cell from, Heading h) {
    Cell previous = from;
    Cell c = neighbourToward(from, h);
    // A maze of n cells has no corridor longer than n.
    const auto longest = maze.cellCount();
    for (std::size_t walked = 0; walked < longest; ++walked) {
        int ways = 0;
        Heading onward = 0;
        for (Heading w = HEADING_EAST; w <= HEADING_NORTH; ++w) {
            if (!maze.mayPass(c, w)) continue;
            ++ways;
            if (neighbourToward(c, w) != previous) onward = w;
        }
        if (ways == 1) return true;
        if (ways > 2) return false;
        previous = c;
        c = neighbourToward(c, onward);
    }
    return false;
}
