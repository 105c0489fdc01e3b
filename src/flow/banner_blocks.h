// The banners of the title and game-over screens, each followed by its tune.
#pragma once

#include <string_view>

#include "containers/signed_index_array.h"

// Banner rows of "X" (a full block cell), "+" (its shadow) and blanks.
constexpr int BANNER_ROWS = 17;

// 17 banner rows, then the screen's tune as the 18th string.
using BannerBlock = SignedIndexArray<std::string_view, BANNER_ROWS + 1>;
constexpr int BANNER_TUNE = BANNER_ROWS;

constexpr std::string_view TITLE_TUNE =
    "t150l16o2cp64dp64cp64dp64cp64dp64cp64dp64cp64ep64cp64fp64cp64gp64cp64ap64cp64ep64cp64fp64"
    "cp64gp64cp64ap64cp64dp64ep64fp64gp64ap64bp64o3cp64dp64l4ep64";
constexpr std::string_view GAME_OVER_TUNE = "t200o2l4agl2ap2l4gfedt150l2c+d";

// VOK- over TIRN.
extern const BannerBlock TITLE_BLOCK;

// GAME over OVER.
extern const BannerBlock GAME_OVER_BLOCK;
