// What a computer player keeps for itself: its kind, its own random stream,
// what it remembers of the level, and room for its distance maps.
#pragma once

#include <cstdint>
#include <vector>

#include "computer/maze_paths.h"
#include "computer/player_kind.h"
#include "platform/random.h"

struct Mind {
    PlayerKind kind = PlayerKind::HUMAN;
    int16_t player = LEFT_PLAYER;
    RandomStream random;

    // What it saw at its last choice.
    std::optional<Cell> lastCell;         // its own cell
    int32_t turnsInCell = 0;              // choices made since it came to lastCell
    int16_t livesBefore = 0;              // its lives
    int32_t scoreBefore = 0;              // its score
    int32_t turnsHungry = 0;              // choices made since it last ate a ball
    std::optional<Cell> cellAfterChoice;  // where that choice was to leave it
    std::optional<Cell> otherCellBefore;  // the other player's cell
    std::optional<Heading> otherHeading;  // the way it believes he faces
    std::vector<int32_t> visits;          // the wanderer's: times it entered each cell, by graph index

    // The level's passages, and room for its searches.
    MazeGraph graph;
    DistanceMap toBalls, toOther;

    // A fresh level: its random stream follows the game's seed, the level and
    // the side, and it remembers nothing of the last maze.
    void beginLevel();
};

// The command key the computer player types this turn; CMD_NONE types none.
PlayerCommand chooseAsWanderer(Mind& mind);
PlayerCommand chooseAsEater(Mind& mind);
PlayerCommand chooseAsHunter(Mind& mind);
PlayerCommand chooseCommand(Mind& mind);
