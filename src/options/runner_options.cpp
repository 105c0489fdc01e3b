#include "options/runner_options.h"

#include "maze/game_state.h"

const OptionSpec TIME_OF_DAY_OPTION{"--time-of-day", "SECONDS",
                                    "the virtual clock starts this many seconds past midnight (0 up to 86400, "
                                    "default 36000); the mazes follow from it"};
const OptionSpec LEVEL_OPTION{"--level", "N", "start the level sequence at level N (1 to 99, default 1)",
                              {ValueRule::WHOLE_NUMBER, 1, MAX_LEVEL}};
const OptionSpec TONES_OPTION{"--tones", FILE_VALUE,
                              "write every tone begun, one a line: frequency_hz sounding_ms silent_ms"};

namespace {

const OptionSpec* const OPTIONS[] = {&TIME_OF_DAY_OPTION, &LEVEL_OPTION, &TONES_OPTION,
                                     &LEFT_OPTION, &RIGHT_OPTION, &HELP_OPTION};

constexpr const char* FOOTER =
    "SCRIPT: one command a line: first, if need be, start OPTION... (the options that\n"
    "decide the game), then key K ..., ticks N, idle, screenshot FILE, state FILE\n"
    "and # comment (see docs/headless-runner.md)\n"
    "-- ends the options: vok-tirn-headless -- -s.txt runs the script -s.txt\n";

}  // namespace

const ProgramSpec& runnerProgram() {
    static const ProgramSpec program{"vok-tirn-headless", "SCRIPT", OPTIONS, FOOTER};
    return program;
}
