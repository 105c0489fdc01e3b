// The title and game-over screens.
#pragma once

#include <cstdint>
#include <string_view>

#include "flow/banner_blocks.h"

// The bottom line of both screens, 76 characters.
constexpr std::string_view BANNER_CREDIT_LINE =
    "VOK-TIRN v1.0   -   one maze, two players, nine lives each   -   press a key";

// The title screen while quitState is 0, else the game-over screen; returns
// after a key press and leaves that key queued.
void showBannerScreen();

// Draws the block's 17 banner rows from text row topRow on, one row per clock
// tick, each in a fresh colour. The block's last string, its tune, is the
// caller's to play.
void drawBanner(const BannerBlock& block, int16_t topRow);
