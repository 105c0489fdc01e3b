/*
 * Puts together the headless runner's program spec: three options defined here, others borrowed
 * from the player, desktop and network options, and a footer on scripts. runnerProgram builds the
 * spec on its first call and returns the same one from then on.
 */
#include "options/runner_options.h"

#include "maze/game_state.h"
#include "options/desktop_options.h"
#include "options/network_options.h"

// The range stands in the summary only: the rule stays ANY, so valueFault passes any text.
const OptionSpec TIME_OF_DAY_OPTION{"--time-of-day", "SECONDS",
                                    "the virtual clock starts this many seconds past midnight (0 up to 86400, "
                                    "default 36000); the mazes follow from it"};
// The rule follows MAX_LEVEL but the summary spells out 99, so the two must be changed together.
const OptionSpec LEVEL_OPTION{"--level", "N", "start the level sequence at level N (1 to 99, default 1)",
                              {ValueRule::WHOLE_NUMBER, 1, MAX_LEVEL}};
const OptionSpec TONES_OPTION{"--tones", FILE_VALUE,
                              "write every tone begun, one a line: frequency_hz sounding_ms silent_ms"};

namespace {

const OptionSpec* const OPTIONS[] = {&TIME_OF_DAY_OPTION, &LEVEL_OPTION, &TONES_OPTION,    &LEFT_OPTION,
                                     &RIGHT_OPTION,       &HOST_OPTION,  &JOIN_OPTION,     &INPUT_DELAY_OPTION,
                                     &RECORD_OPTION,      &SAVE_STATE_OPTION, &HELP_OPTION, &VERSION_OPTION};

// helpText adds this as it stands, without wrapping, so the line breaks are set by hand.
constexpr const char* FOOTER =
    "SCRIPT: one command a line: first, if need be, start OPTION... (the options that\n"
    "decide the game), then key K ..., ticks N, idle, screenshot FILE, state FILE\n"
    "and # comment (see docs/headless-runner.md). Over the network the script holds\n"
    "this machine's keys only, and --record and --save-state write the game.\n"
    "-- ends the options: vok-tirn-headless -- -s.txt runs the script -s.txt\n";

}  // namespace

const ProgramSpec& runnerProgram() {
    static const ProgramSpec program{"vok-tirn-headless", "SCRIPT", OPTIONS, FOOTER};
    return program;
}
