// What a computer player keeps for itself: its kind and how its kind sees,
// its own random stream, and its memory of what its screen has shown, which
// is all it decides from.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "computer/known_maze.h"
#include "computer/maze_paths.h"
#include "computer/player_kind.h"
#include "computer/sight.h"
#include "platform/random.h"

// How a kind takes in what its screen shows: part of its strength.
struct Perception {
    int16_t reactionTicks;  // it acts on what the screen showed this many ticks ago
    int16_t keptRadius;     // of the maze screen it keeps the cells this many each way from its start
    bool watchesTrail;      // it follows the other's coordinates line: the passages he takes, the balls he eats
    bool readsHisSteps;     // and tells from his steps the way he faces
    bool countsUnseenBalls;  // it goes for balls it has not seen, as every cell had one at the start
    bool readsBallMap;       // it takes in the ball map, not only its corridor view
    float lateTurnChance;    // how often its key for a turn comes a turn late
    bool keepsBiteReady;     // walking on, it keeps a bite pending for him stepping up to it
    bool weighsEachWayHeMayFace;  // unsure of the way he faces, it fears each way he may face alike
    int16_t chaseReach;           // it hunts him down from this many steps away, any way round
};

constexpr int16_t KEEPS_WHOLE_MAZE = MAZE_SIZE;
constexpr uint8_t ANY_HEADING = 15;

const Perception& perceptionOf(PlayerKind kind);

struct Mind {
    PlayerKind kind = PlayerKind::HUMAN;
    int16_t player = LEFT_PLAYER;
    RandomStream random;

    // What it has taken in.
    KnownMaze maze;
    Cell otherCell{};                     // where it last saw him, on his coordinates line
    std::optional<Heading> otherHeading;  // the way it believes he faces
    uint8_t otherHeadings = ANY_HEADING;  // the ways he may face, a bit each (1 << (h - 1))
    int16_t ballsLeft = 0;
    int16_t livesSeen = 0;                // its own, on the lives row
    int16_t otherLivesSeen = 0;           // his
    bool bitSinceBall = false;            // it has bitten him since either of them last ate a ball
    int32_t otherScoreSeen = 0;           // his score, on the status line
    std::optional<Cell> ownCellSeen;      // where its screen last showed it
    std::deque<Screenful> pending;        // seen, not yet taken in

    // What it chose before.
    std::optional<Cell> lastCell;  // its own cell at its last choice
    int32_t turnsInCell = 0;       // choices made since it came to lastCell
    int32_t scoreBefore = 0;       // its score
    int32_t turnsHungry = 0;       // choices made since it last ate a ball

    // Room for its searches.
    DistanceMap toBalls, toOther;

    // A fresh level: its random stream follows the game's seed, the level and
    // the side; it forgets the last maze and keeps of the maze screen what its
    // kind keeps.
    void beginLevel();

    // The screen as the current action has left it, at the given tick.
    void see(bool viewDrawn, int64_t tick);

    // Take in what the screen showed up to its reaction time before now.
    void takeIn(int64_t now);

    const Perception& perception() const { return perceptionOf(kind); }
    bool believesBall(Cell c) const;
    // It does not bite him now: he stands on his start cell, or it has bitten
    // him since either of them last ate a ball.
    bool sparesHim() const;
};

// The cell each level starts the player on.
Cell startCellOf(int16_t player);

// The command key the computer player types this turn, from what it has taken
// in; CMD_NONE types none.
// Its own turn: what it knows of itself (its cell, its score, the way it
// came) taken in before it chooses.
void noteOwnTurn(Mind& mind);

PlayerCommand chooseAsWanderer(Mind& mind);
PlayerCommand chooseAsGrazer(Mind& mind);
PlayerCommand chooseAsEater(Mind& mind);
PlayerCommand chooseAsHunter(Mind& mind);
PlayerCommand chooseAsMaster(Mind& mind);
PlayerCommand chooseCommand(Mind& mind);
