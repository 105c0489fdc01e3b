// The options of the game on a web page: its address's query parameters, by
// the options' names without the dashes ("?left=hunter&mute").
#pragma once

#include "options/option_table.h"

const ProgramSpec& webProgram();
