#include "options/desktop_options.h"

const OptionSpec FULLSCREEN_OPTION{"--fullscreen", "",
                                   "start on the whole screen; F11 or Alt+Enter switch at any time"};
const OptionSpec SCALE_OPTION{"--scale", "N",
                              "open the window at N × 640 × 480 (1 to 16); without it, the largest whole "
                              "number that fits the desktop"};
const OptionSpec MUTE_OPTION{"--mute", "", "no sound; the tunes still take their time"};

namespace {

const OptionSpec* const OPTIONS[] = {&FULLSCREEN_OPTION, &SCALE_OPTION, &MUTE_OPTION, &LEFT_OPTION,
                                     &RIGHT_OPTION, &HELP_OPTION, &VERSION_OPTION};

constexpr const char* FOOTER =
    "Keys: left player d a s w (turn right, turn left, turn back, bite); right player\n"
    "the arrows Right Left Down Up; + faster, - slower; Escape asks whether to quit.\n";

}  // namespace

const ProgramSpec& desktopProgram() {
    static const ProgramSpec program{"vok-tirn", "", OPTIONS, FOOTER};
    return program;
}
