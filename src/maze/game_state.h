// The one record of all game state, global to the game, and its constants.
#pragma once

#include <cstdint>

#include "containers/signed_index_array.h"
#include "maze/heading.h"
#include "platform/player_commands.h"

constexpr int16_t MAZE_SIZE = 100;  // cells per axis of the grid's storage
constexpr int16_t MAX_LEVEL = 99;
constexpr int16_t INITIAL_LIVES = 9;
constexpr int16_t INITIAL_STEP_DELAY = 10;

// Cell bits of the play-time reading of a cell word.
constexpr int16_t OPEN_EAST = 1;
constexpr int16_t OPEN_SOUTH = 2;
constexpr int16_t OPEN_WEST = 4;
constexpr int16_t OPEN_NORTH = 8;
constexpr int16_t CELL_BALL = 16;

// Whole cell words while a maze is being generated.
constexpr int16_t CELL_UNVISITED = 0;
constexpr int16_t CELL_VISITED = 1;

constexpr int16_t QUIT_STATE_PLAYING = 0;
constexpr int16_t QUIT_STATE_OVER = 1;
constexpr int16_t QUIT_STATE_ASKING = 2;  // only while the quit dialog waits

// Cell words indexed [x][y]: x grows to the east, y to the south.
using MazeGrid = SignedIndexArray<SignedIndexArray<int16_t, MAZE_SIZE>, MAZE_SIZE>;

struct PlayerState {
    int16_t x;
    int16_t y;
    Heading heading;
    PlayerCommand command;  // the last command given that has not been carried out yet
    int16_t lives;
    int32_t score;  // balls eaten over the whole game: more than 16 bits can count
};

struct GameState {
    MazeGrid maze;
    SignedIndexArray<PlayerState, PLAYER_COUNT> players;  // LEFT_PLAYER, RIGHT_PLAYER
    int16_t quitState;
    int16_t level;
    int16_t stepDelay;
    int16_t currentPlayer;
    int16_t ballsLeft;
};

// The one instance, alive from start-up to exit; every field starts at 0.
extern GameState game;

// The open bit of the side that heading h faces.
constexpr int16_t openBitToward(Heading h) { return static_cast<int16_t>(1 << (h - 1)); }
