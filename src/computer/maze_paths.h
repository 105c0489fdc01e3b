// The maze as a computer player sees it: cells, their open neighbours,
// distances through the passages, and what lies in a player's corridor view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "maze/game_state.h"

struct Cell {
    int16_t x, y;
    bool operator==(const Cell&) const = default;
};

inline Cell cellOf(const PlayerState& player) { return {player.x, player.y}; }

// The cell next to c toward heading h (open or not).
Cell neighbourToward(Cell c, Heading h);

bool openToward(Cell c, Heading h);

// How many passages leave the cell.
int openSides(Cell c);

// The command that turns a player facing `facing` to face `wanted` at once;
// CMD_NONE when he already does.
PlayerCommand commandToFace(Heading facing, Heading wanted);

// The level's passages as lists of neighbours, built once a level (its walls
// stay as they are while it is played), so that a search follows passages
// without testing walls.
class MazeGraph {
public:
    void build();

    int side() const { return cellsPerSide; }
    std::size_t cellCount() const { return static_cast<std::size_t>(cellsPerSide * cellsPerSide); }
    std::size_t indexOf(Cell c) const { return static_cast<std::size_t>(c.x * cellsPerSide + c.y); }
    std::span<const uint32_t> neighbours(std::size_t i) const {
        return {adjacent.data() + first[i], first[i + 1] - first[i]};
    }

private:
    int cellsPerSide = 0;
    std::vector<uint32_t> first;  // cell i's neighbours: adjacent[first[i]] up to adjacent[first[i + 1]]
    std::vector<uint32_t> adjacent;
};

// Steps through open passages from the nearest of some source cells to the
// cells of the level's maze, never through one blocked cell: one breadth-first
// search, a few operations per cell. It can end early: once each wanted cell
// has its distance, or past a reach; the cells it did not come to read as
// unreached.
struct SearchEnd {
    std::span<const Cell> wanted;  // none: every cell
    int16_t reach = INT16_MAX;     // no farther than this
};

class DistanceMap {
public:
    static constexpr int16_t UNREACHED = INT16_MAX;

    void measure(const MazeGraph& graph, std::span<const Cell> sources, std::optional<Cell> blocked = std::nullopt,
                 SearchEnd end = {});
    int16_t at(Cell c) const { return distance[static_cast<std::size_t>(c.x * side + c.y)]; }

    // The steps from each wanted cell to its nearest ball, never through the
    // blocked cell; the other cells read as unreached. A small search from
    // each wanted cell finds the balls near it; only when one has none within
    // a few steps does one search start from every ball.
    void measureToBalls(const MazeGraph& graph, std::span<const Cell> wanted, std::optional<Cell> blocked);

private:
    // Steps from the cell to the nearest ball within `reach`, if there is one.
    std::optional<int16_t> nearBall(const MazeGraph& graph, Cell from, std::optional<Cell> blocked, int16_t reach);

    int side = 0;
    std::vector<int16_t> distance;
    std::vector<uint32_t> queue;
    std::vector<uint32_t> seenIn;  // the small search that last came to each cell
    uint32_t searches = 0;
    std::vector<Cell> balls;
};

// The cell and its open neighbours: what a player's next step can reach.
std::vector<Cell> cellAndOpenNeighbours(Cell c);

// Every cell of the level that holds a ball.
void collectBalls(std::vector<Cell>& balls);

// How far ahead the other player stands in the viewer's corridor view (1 for
// the cell right ahead), or nothing when he is not in it.
std::optional<int16_t> depthInView(const PlayerState& viewer, const PlayerState& other);

// Whether stepping from `from` into its open neighbour toward h leads down a
// corridor without a junction to a cell with one way out.
bool leadsIntoDeadEnd(Cell from, Heading h);
