// One game between two players on the headless host at full speed, from a
// time of day (which the mazes follow from), and who won it.
#pragma once

#include <cstdint>

#include "computer/player_kind.h"
#include "maze/game_state.h"

// A game is won by the player who keeps lives when the other loses his last,
// else by more lives left, then by the higher score.
enum class Outcome { LEFT_WON, RIGHT_WON, DRAWN, STALLED };

Outcome judge(const PlayerState& left, const PlayerState& right);

struct Match {
    PlayerKind left, right;  // a human side types nothing
    int16_t firstLevel;
    int levels;  // played at most; the game may end sooner on a last life
    double timeOfDay;
};

// Plays the match, leaving its end in `game`. STALLED when a level went on
// for the headless host's limit without the game waiting for a key.
Outcome play(const Match& match);
