// The options of vok-tirn-headless, the runner.
#pragma once

#include "options/option_table.h"
#include "options/player_options.h"

extern const OptionSpec TIME_OF_DAY_OPTION;
extern const OptionSpec LEVEL_OPTION;
extern const OptionSpec TONES_OPTION;

const ProgramSpec& runnerProgram();
