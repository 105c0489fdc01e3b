/*
 * Empty braces zero the record, so quitState starts as QUIT_STATE_PLAYING.
 */
#include "maze/game_state.h"

GameState game{};
