#include "options/player_options.h"

#include "computer/player_kind.h"

const OptionSpec LEFT_OPTION{"--left", "KIND",
                             "who plays the left side: human (the default), or the computer as wanderer, eater "
                             "or hunter, each stronger than the one before",
                             {ValueRule::CHOICE, 0, 0, PLAYER_KIND_NAMES}};
const OptionSpec RIGHT_OPTION{"--right", "KIND", "who plays the right side, as for --left",
                              {ValueRule::CHOICE, 0, 0, PLAYER_KIND_NAMES}};
