// What a computer player knows of the level's maze: for each cell, the sides
// it has seen open or closed, and what it believes of the cell's ball. Two
// bytes a cell; a side it has not seen may be open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maze/game_state.h"
#include "maze/heading.h"

struct Cell {
    int16_t x, y;
    bool operator==(const Cell&) const = default;
};

inline Cell cellOf(const PlayerState& player) { return {player.x, player.y}; }

// The cell next to c toward heading h (inside the maze or not).
Cell neighbourToward(Cell c, Heading h);

enum class BallBelief : uint8_t {
    PRESUMED,  // never seen: a ball lay in every cell at the level's start
    SEEN,      // a ball seen there, on the ball map or in the corridor view
    GONE,      // seen empty, or a player was seen to enter it
};

class KnownMaze {
public:
    // A fresh level of level + 1 cells a side: no side known, a ball presumed
    // in every cell but the two start cells.
    void begin(int16_t level);

    int side() const { return cellsPerSide; }
    std::size_t cellCount() const { return sides.size(); }
    std::size_t indexOf(Cell c) const { return static_cast<std::size_t>(c.x * cellsPerSide + c.y); }
    Cell cellAt(std::size_t i) const {
        return {static_cast<int16_t>(static_cast<int>(i) / cellsPerSide),
                static_cast<int16_t>(static_cast<int>(i) % cellsPerSide)};
    }
    bool inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < cellsPerSide && c.y < cellsPerSide; }

    bool sideKnown(Cell c, Heading h) const { return (sides[indexOf(c)] & knownBit(h)) != 0; }
    bool knownOpen(Cell c, Heading h) const { return (sides[indexOf(c)] & openBit(h)) != 0; }
    // Open as far as it knows: seen open, or not seen and not the maze's edge.
    bool mayPass(Cell c, Heading h) const { return (passable[indexOf(c)] & openBit(h)) != 0; }
    // Whether every side of every cell is known.
    bool whole() const { return unknownSides == 0; }

    // A side seen open or closed, and so the same side of the cell beyond it.
    void learnSide(Cell c, Heading h, bool open);

    BallBelief ball(Cell c) const { return balls[indexOf(c)]; }
    void learnBall(Cell c, bool ball) { balls[indexOf(c)] = ball ? BallBelief::SEEN : BallBelief::GONE; }

private:
    static uint8_t openBit(Heading h) { return static_cast<uint8_t>(1u << (h - 1)); }
    static uint8_t knownBit(Heading h) { return static_cast<uint8_t>(16u << (h - 1)); }
    void setSide(Cell c, Heading h, bool open);

    int cellsPerSide = 0;
    std::vector<uint8_t> sides;     // low four bits open, high four bits known, by heading
    std::vector<uint8_t> passable;  // the open bits of mayPass, kept with them
    std::vector<BallBelief> balls;
    std::size_t unknownSides = 0;
};
