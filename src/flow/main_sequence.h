// The whole life of the program, and the sequence of levels.
#pragma once

#include <cstdint>

constexpr const char* TITLE_LINE = "VOK-TIRN  v1.0";
constexpr const char* PLAY_CREDIT_LINE = "a maze for two";  // 14 characters
constexpr const char* LEVEL_START_TUNE = "t100l64n20n25n27n22p16n20n25n27n22p16n20n25n27n22";
constexpr const char* LEVEL_CLEAR_TUNE = "t100o2l8dl4el3g-p4l8al4al3g-p4";

// The program's steps from the first screen to text mode. The level sequence
// starts at firstLevel, 1 in a normal game (other values for practice and checks).
void gameMain(int16_t firstLevel = 1);

void runLevels();
