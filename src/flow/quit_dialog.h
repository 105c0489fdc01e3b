// The dialog that asks whether to quit.
#pragma once

#include <string_view>

// Note 32 and note 64 alternating, 16 notes.
constexpr std::string_view QUIT_TUNE = "t128l64n32n64n32n64n32n64n32n64n32n64n32n64n32n64n32n64";

// Opened by Escape during play: the game stands still until y, Y or Enter
// (quitState becomes 1) or n, N or Escape (0); then both views are drawn again
// over the box.
void askQuit();
