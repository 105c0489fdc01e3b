// The options of vok-tirn, the desktop game.
#pragma once

#include <span>

#include "options/option_table.h"
#include "options/player_options.h"

extern const OptionSpec FULLSCREEN_OPTION;
extern const OptionSpec SCALE_OPTION;
extern const OptionSpec RENDERER_OPTION;
extern const OptionSpec MUTE_OPTION;
extern const OptionSpec RECORD_OPTION;
extern const OptionSpec REPLAY_OPTION;
extern const OptionSpec SAVE_STATE_OPTION;
extern const OptionSpec VOLUME_OPTION;
extern const OptionSpec NO_PAUSE_ON_FOCUS_LOSS_OPTION;
extern const OptionSpec CONFIG_OPTION;
extern const OptionSpec PRINT_SETTINGS_OPTION;

const ProgramSpec& desktopProgram();

// The options that are settings too: the settings file names each by its
// option's name without the dashes, as "scale = 2".
std::span<const OptionSpec* const> desktopSettingOptions();
