// The options of vok-tirn, the desktop game.
#pragma once

#include "options/option_table.h"
#include "options/player_options.h"

extern const OptionSpec FULLSCREEN_OPTION;
extern const OptionSpec SCALE_OPTION;
extern const OptionSpec RENDERER_OPTION;
extern const OptionSpec MUTE_OPTION;
extern const OptionSpec RECORD_OPTION;
extern const OptionSpec REPLAY_OPTION;
extern const OptionSpec SAVE_STATE_OPTION;

// The largest --scale: 16 × 640 × 480.
constexpr long MAX_SCALE = 16;

const ProgramSpec& desktopProgram();
