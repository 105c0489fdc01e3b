#include "options/player_options.h"

const OptionSpec LEFT_OPTION{"--left", "KIND",
                             "who plays the left side: human (the default), or the computer as wanderer, eater "
                             "or hunter, each stronger than the one before"};
const OptionSpec RIGHT_OPTION{"--right", "KIND", "who plays the right side, as for --left"};
