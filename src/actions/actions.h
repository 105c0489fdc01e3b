// What the current player does on his turn of play: he turns, bites, steps
// forward and eats, or stays; then his view is drawn for the heading he has.
#pragma once

#include <cstdint>

#include "maze/heading.h"

constexpr int16_t BALLS_PER_SPEED_UP = 1000;
constexpr const char* BALL_TUNE = "t250l64n10";
constexpr const char* SPEED_UP_TUNE = "t250l64n50";

// Acts for player currentPlayer, who faces heading h.
void actToward(Heading h);

// Each acts for player currentPlayer, who faces the procedure's heading.
void actEast();
void actSouth();
void actWest();
void actNorth();
