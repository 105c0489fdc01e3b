/*
 * Starts each inner side as unseen but passable, then narrows that as sides are learned; begin
 * must size the tables before learnSide writes to them.
 */
#include "computer/known_maze.h"

Cell neighbourToward(Cell c, Heading h) {
    const GridStep step = stepToward(h);
    return {static_cast<int16_t>(c.x + step.x), static_cast<int16_t>(c.y + step.y)};
}

void KnownMaze::begin(int16_t level) {
    cellsPerSide = level + 1;
    const auto cells = static_cast<std::size_t>(cellsPerSide * cellsPerSide);
    sides.assign(cells, 0);
    passable.assign(cells, 0);
    balls.assign(cells, BallBelief::PRESUMED);
    unknownSides = 0;
    // The maze's edge is no passage: its sides are known from the start.
    for (std::size_t i = 0; i < cells; ++i) {
        const Cell c = cellAt(i);
        for (Heading h = HEADING_EAST; h <= HEADING_NORTH; ++h) {
            if (inside(neighbourToward(c, h))) {
                passable[i] |= openBit(h);
                // Each inner side counts once from either cell: 3 cells a side have 12 inner
                // sides, so 24 here.
                ++unknownSides;
            } else {
                sides[i] |= knownBit(h);
            }
        }
    }
    balls[indexOf({0, 0})] = BallBelief::GONE;
    balls[indexOf({level, level})] = BallBelief::GONE;
}

void KnownMaze::setSide(Cell c, Heading h, bool open) {
    const std::size_t i = indexOf(c);
    // Tested before the known bit is set, so a side learned again is not counted down twice.
    if ((sides[i] & knownBit(h)) == 0) --unknownSides;
    sides[i] = static_cast<uint8_t>((sides[i] | knownBit(h)) & ~openBit(h));
    passable[i] = static_cast<uint8_t>(passable[i] & ~openBit(h));
    if (open) {
        sides[i] |= openBit(h);
        passable[i] |= openBit(h);
    }
}

void KnownMaze::learnSide(Cell c, Heading h, bool open) {
    const Cell beyond = neighbourToward(c, h);
    // An outside cell could index another's entry: with 3 a side, {0, 3} gives 3, the index of {1,
    // 0}.
    if (!inside(c) || !inside(beyond)) return;
    setSide(c, h, open);
    setSide(beyond, backOf(h), open);
}
