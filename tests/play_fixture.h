// Small mazes drawn as text, players placed in them, and checks of the tunes
// and faces that the play loop, the actions and the bite leave behind.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "actions/actions.h"
#include "maze/game_state.h"
#include "platform/music.h"
#include "platform/host/screen_pixels.h"

// A square maze as text: wall rows "+--+--+" and cell rows "|o    |". A blank
// in place of a "|" or a "--" is an open passage (set on both sides); an "o"
// in a cell is a ball. Sets level, the cell words and ballsLeft.
// Each cell is two characters wide, followed by its east wall:
//   "+--+--+",
//   "|   o |",   cell (0,0) empty, (1,0) with a ball, open between them
//   "+  +--+",   (0,0) open to (0,1) below it
//   "|o  o |",
//   "+--+--+",
inline void setMaze(const std::vector<std::string_view>& art) {
    // The art is read by its own unsigned positions, the maze by cell numbers.
    const std::size_t cells = (art.size() - 1) / 2;
    for (auto& column : game.maze) column.fill(0);
    game.level = static_cast<int16_t>(cells - 1);
    game.ballsLeft = 0;
    for (std::size_t row = 0; row < cells; ++row) {
        const auto y = static_cast<int16_t>(row);
        const std::string_view cellRow = art[2 * row + 1];
        const std::string_view below = art[2 * row + 2];
        for (std::size_t column = 0; column < cells; ++column) {
            const auto x = static_cast<int16_t>(column);
            if (cellRow[3 * column + 1] == 'o' || cellRow[3 * column + 2] == 'o') {
                game.maze[x][y] |= CELL_BALL;
                ++game.ballsLeft;
            }
            if (column + 1 < cells && cellRow[3 * column + 3] == ' ') {
                game.maze[x][y] |= OPEN_EAST;
                game.maze[x + 1][y] |= OPEN_WEST;
            }
            if (row + 1 < cells && below[3 * column + 1] == ' ') {
                game.maze[x][y] |= OPEN_SOUTH;
                game.maze[x][y + 1] |= OPEN_NORTH;
            }
        }
    }
}

inline void placePlayer(int16_t p, int16_t x, int16_t y, Heading heading, PlayerCommand command = CMD_NONE) {
    PlayerState& player = game.players[p];
    player.x = x;
    player.y = y;
    player.heading = heading;
    player.command = command;
}

// The action procedure of the current player's heading, as the play loop picks it.
inline void actAsHeaded() { actToward(game.players[game.currentPlayer].heading); }

inline int countBalls() {
    int balls = 0;
    for (int16_t x = 0; x <= game.level; ++x)
        for (int16_t y = 0; y <= game.level; ++y) balls += (game.maze[x][y] & CELL_BALL) != 0;
    return balls;
}

// How often the tune's tones stand one after the other among the tones begun.
inline int timesPlayed(std::span<const Tone> begun, std::string_view music) {
    MusicSettings settings;
    Tune tune;
    parseMusic(music, settings, tune);
    int times = 0;
    for (std::size_t i = 0; i + tune.count <= begun.size();) {
        bool same = true;
        for (std::size_t k = 0; k < tune.count && same; ++k)
            same = begun[i + k].frequencyHz == tune.tones[k].frequencyHz &&
                   begun[i + k].soundingSeconds == tune.tones[k].soundingSeconds;
        if (same) {
            ++times;
            i += tune.count;
        } else {
            ++i;
        }
    }
    return times;
}

// What life figure i (1 to 9) of player p shows on the 640 x 480 screen, or
// in a copy of its pixels: a smiling yellow face, a frowning white one, or neither.
enum class Face { SMILING, FROWNING, NEITHER };

inline Face faceOf(int16_t p, int16_t i, const uint8_t* pixels = screen().pixels.data()) {
    const int cx = 320 * p + 32 * i;
    auto at = [&](int x, int y) { return pixels[y * 640 + x]; };
    if (at(cx, 450) == 14 && at(cx + 7, 450) == 14 && at(cx - 5, 445) == 0 && at(cx + 5, 445) == 0 &&
        at(cx, 456) == 4)
        return Face::SMILING;
    if (at(cx, 450) == 15 && at(cx + 7, 450) == 15 && at(cx - 5, 445) == 8 && at(cx + 5, 445) == 8 &&
        at(cx, 453) == 0 && at(cx, 456) == 15)
        return Face::FROWNING;
    return Face::NEITHER;
}
