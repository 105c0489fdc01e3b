// The title and game-over screens.
#pragma once

void showBannerScreen();
