// The options both programs take: who plays each side.
#pragma once

#include "options/option_table.h"

extern const OptionSpec LEFT_OPTION;
extern const OptionSpec RIGHT_OPTION;
