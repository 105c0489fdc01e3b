#include "computer/maze_paths.h"

#include <algorithm>
#include <array>

#include "maze/heading.h"

Cell neighbourToward(Cell c, Heading h) {
    const GridStep step = stepToward(h);
    return {static_cast<int16_t>(c.x + step.x), static_cast<int16_t>(c.y + step.y)};
}

bool openToward(Cell c, Heading h) { return (game.maze[c.x][c.y] & openBitToward(h)) != 0; }

int openSides(Cell c) {
    int sides = 0;
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) sides += openToward(c, h);
    return sides;
}

PlayerCommand commandToFace(Heading facing, Heading wanted) {
    if (wanted == rightOf(facing)) return CMD_TURN_RIGHT;
    if (wanted == leftOf(facing)) return CMD_TURN_LEFT;
    if (wanted == backOf(facing)) return CMD_TURN_BACK;
    return CMD_NONE;
}

void MazeGraph::build() {
    cellsPerSide = game.level + 1;
    first.assign(cellCount() + 1, 0);
    adjacent.clear();
    for (int16_t x = 0; x < cellsPerSide; ++x) {
        for (int16_t y = 0; y < cellsPerSide; ++y) {
            const Cell c{x, y};
            for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
                if (openToward(c, h)) adjacent.push_back(static_cast<uint32_t>(indexOf(neighbourToward(c, h))));
            first[indexOf(c) + 1] = static_cast<uint32_t>(adjacent.size());
        }
    }
}

void DistanceMap::measure(const MazeGraph& graph, std::span<const Cell> sources, std::optional<Cell> blocked,
                          SearchEnd end) {
    side = graph.side();
    distance.assign(graph.cellCount(), UNREACHED);
    queue.resize(graph.cellCount());
    int16_t* const reached = distance.data();
    uint32_t* const waiting = queue.data();
    std::size_t tail = 0;
    // The blocked cell reads as reached while the search runs, so it is never
    // entered, and as unreached once it is over.
    if (blocked) reached[graph.indexOf(*blocked)] = -1;
    for (const Cell source : sources) {
        const std::size_t i = graph.indexOf(source);
        if (reached[i] != UNREACHED) continue;
        reached[i] = 0;
        waiting[tail++] = static_cast<uint32_t>(i);
    }
    auto allWantedReached = [&] {
        for (const Cell c : end.wanted)
            if (reached[graph.indexOf(c)] == UNREACHED) return false;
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
        for (const uint32_t n : graph.neighbours(i)) {
            if (reached[n] != UNREACHED) continue;
            reached[n] = further;
            waiting[tail++] = n;
        }
    }
    if (blocked) reached[graph.indexOf(*blocked)] = UNREACHED;
}

namespace {

// Within this many steps of every wanted cell a ball is found by small
// searches; farther, one search from all balls costs less.
constexpr int16_t NEAR_BALL_REACH = 12;

bool holdsBall(Cell c) { return (game.maze[c.x][c.y] & CELL_BALL) != 0; }

}  // namespace

std::optional<int16_t> DistanceMap::nearBall(const MazeGraph& graph, Cell from, std::optional<Cell> blocked,
                                             int16_t reach) {
    if (from == blocked) return DistanceMap::UNREACHED;
    if (holdsBall(from)) return 0;
    if (seenIn.size() != graph.cellCount() || ++searches == 0) {
        seenIn.assign(graph.cellCount(), 0);
        searches = 1;
    }
    const int cellsPerSide = graph.side();
    const auto cellAt = [cellsPerSide](uint32_t i) {
        return Cell{static_cast<int16_t>(static_cast<int>(i) / cellsPerSide),
                    static_cast<int16_t>(static_cast<int>(i) % cellsPerSide)};
    };
    queue.resize(graph.cellCount());
    std::size_t tail = 0;
    const std::size_t start = graph.indexOf(from);
    seenIn[start] = searches;
    if (blocked) seenIn[graph.indexOf(*blocked)] = searches;
    queue[tail++] = static_cast<uint32_t>(start);
    // Layer by layer, so the first ball met is a nearest one; `steps` is the
    // distance of the cells the head's layer reaches.
    int16_t steps = 1;
    for (std::size_t head = 0, layerEnd = tail; head < tail;) {
        if (head == layerEnd) {
            if (++steps > reach) return std::nullopt;
            layerEnd = tail;
        }
        for (const uint32_t n : graph.neighbours(queue[head++])) {
            if (seenIn[n] == searches) continue;
            if (holdsBall(cellAt(n))) return steps;
            seenIn[n] = searches;
            queue[tail++] = n;
        }
    }
    return DistanceMap::UNREACHED;
}

void DistanceMap::measureToBalls(const MazeGraph& graph, std::span<const Cell> wanted, std::optional<Cell> blocked) {
    std::array<int16_t, 5> near{};
    bool allNear = wanted.size() <= near.size();
    for (std::size_t i = 0; allNear && i < wanted.size(); ++i) {
        const std::optional<int16_t> steps = nearBall(graph, wanted[i], blocked, NEAR_BALL_REACH);
        if (steps) near[i] = *steps;
        allNear = allNear && steps.has_value();
    }
    if (!allNear) {
        collectBalls(balls);
        measure(graph, balls, blocked, {wanted});
        return;
    }
    side = graph.side();
    distance.assign(graph.cellCount(), UNREACHED);
    for (std::size_t i = 0; i < wanted.size(); ++i) distance[graph.indexOf(wanted[i])] = near[i];
}

std::vector<Cell> cellAndOpenNeighbours(Cell c) {
    std::vector<Cell> cells{c};
    for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h)
        if (openToward(c, h)) cells.push_back(neighbourToward(c, h));
    return cells;
}

void collectBalls(std::vector<Cell>& balls) {
    balls.clear();
    for (int16_t x = 0; x <= game.level; ++x)
        for (int16_t y = 0; y <= game.level; ++y)
            if ((game.maze[x][y] & CELL_BALL) != 0) balls.push_back({x, y});
}

std::optional<int16_t> depthInView(const PlayerState& viewer, const PlayerState& other) {
    Cell c = cellOf(viewer);
    for (int16_t depth = 1; openToward(c, viewer.heading); ++depth) {
        c = neighbourToward(c, viewer.heading);
        if (c == cellOf(other)) return depth;
    }
    return std::nullopt;
}

bool leadsIntoDeadEnd(Cell from, Heading h) {
    Cell previous = from;
    Cell c = neighbourToward(from, h);
    // A maze of n cells has no corridor longer than n.
    const int longest = (game.level + 1) * (game.level + 1);
    for (int walked = 0; walked < longest; ++walked) {
        const int sides = openSides(c);
        if (sides == 1) return true;
        if (sides > 2) return false;
        for (Heading onward = HEADING_EAST; onward <= HEADING_NORTH; ++onward) {
            const Cell n = neighbourToward(c, onward);
            if (openToward(c, onward) && !(n == previous)) {
                previous = c;
                c = n;
                break;
            }
        }
    }
    return false;
}
