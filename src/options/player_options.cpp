/*
 * Defines the options for the two sides, which accept the same list of kinds.
 */
#include "options/player_options.h"

#include "computer/player_kind.h"

const OptionSpec LEFT_OPTION{"--left", "KIND", "who plays the left side, each kind stronger than the one before:",
                             {ValueRule::CHOICE, 0, 0, PLAYER_KIND_NAMES, PLAYER_KIND_SUMMARIES}};
// Leaves out the choice summaries, so --help explains the kinds once, under --left.
const OptionSpec RIGHT_OPTION{"--right", "KIND", "who plays the right side, as for --left",
                              {ValueRule::CHOICE, 0, 0, PLAYER_KIND_NAMES}};
