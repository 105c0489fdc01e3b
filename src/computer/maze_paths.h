// Ways through the maze as a computer player knows it: distances through the
// passages it may pass, and what lies straight ahead of a player.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "computer/known_maze.h"

// The command that turns a player facing `facing` to face `wanted` at once;
// CMD_NONE when he already does.
PlayerCommand commandToFace(Heading facing, Heading wanted);

// Steps through the passages it may pass (seen open, or not seen) from the
// nearest of some source cells, never through one blocked cell: one
// breadth-first search, a few operations per cell. It can end early: once
// each wanted cell has its distance, or past a reach; the cells it did not
// come to read as unreached.
struct SearchEnd {
    std::span<const Cell> wanted;  // none: every cell
    int16_t reach = INT16_MAX;     // no farther than this
};

// Which balls a search goes for: those it believes in, seen or not, or only
// those it has seen.
enum class BallsSought : uint8_t { BELIEVED, SEEN };

class DistanceMap {
public:
    static constexpr int16_t UNREACHED = INT16_MAX;

    void measure(const KnownMaze& maze, std::span<const Cell> sources, std::optional<Cell> blocked = std::nullopt,
                 SearchEnd end = {});
    int16_t at(Cell c) const { return distance[static_cast<std::size_t>(c.x * side + c.y)]; }

    // The steps from each wanted cell to its nearest ball, never through the
    // blocked cell; the other cells read as unreached. A small search from
    // each wanted cell finds the balls near it; only when one has none within
    // a few steps does one search start from every ball.
    void measureToBalls(const KnownMaze& maze, BallsSought sought, std::span<const Cell> wanted,
                        std::optional<Cell> blocked);

private:
    // Steps from the cell to the nearest ball within `reach`, if there is one.
    std::optional<int16_t> nearBall(const KnownMaze& maze, BallsSought sought, Cell from, std::optional<Cell> blocked,
                                    int16_t reach);

    int side = 0;
    std::vector<int16_t> distance;
    std::vector<uint32_t> queue;
    std::vector<uint32_t> seenIn;  // the small search that last came to each cell
    uint32_t searches = 0;
    std::vector<Cell> balls;
};

bool soughtBall(const KnownMaze& maze, BallsSought sought, Cell c);

// The cell and the neighbours its next step may reach.
std::vector<Cell> cellAndPassableNeighbours(const KnownMaze& maze, Cell c);

// How far ahead `there` lies in the corridor straight ahead of a player in
// `here` facing h, through passages seen open (1 for the cell right ahead);
// nothing when it does not.
std::optional<int16_t> depthAhead(const KnownMaze& maze, Cell here, Heading h, Cell there);

// Whether stepping from `from` toward h leads down a corridor without a
// junction to a cell with one way out, as far as the sides it knows tell.
bool leadsIntoDeadEnd(const KnownMaze& maze, Cell from, Heading h);
