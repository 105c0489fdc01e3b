// The options of network play, which both programs take.
#pragma once

#include "options/option_table.h"

extern const OptionSpec HOST_OPTION;
extern const OptionSpec JOIN_OPTION;
extern const OptionSpec INPUT_DELAY_OPTION;
