#include "options/desktop_options.h"

#include "options/runner_options.h"

const OptionSpec FULLSCREEN_OPTION{"--fullscreen", "",
                                   "start on the whole screen; F11 or Alt+Enter switch at any time"};
const OptionSpec SCALE_OPTION{"--scale", "N",
                              "open the window at N × 640 × 480 (1 to 16); without it, the largest whole "
                              "number that fits the desktop"};
const OptionSpec RENDERER_OPTION{"--renderer", "auto|gpu|software",
                                 "how the picture reaches the window: gpu through the graphics card, software "
                                 "without OpenGL; auto (the default) takes gpu only where a graphics card drives "
                                 "the display"};
const OptionSpec MUTE_OPTION{"--mute", "", "no sound; the tunes still take their time"};
const OptionSpec RECORD_OPTION{"--record", "FILE",
                               "write the game to FILE as it is played, as a script that vok-tirn-headless "
                               "replays to the same states"};
const OptionSpec REPLAY_OPTION{"--replay", "FILE",
                               "play the recording in FILE in the window, in real time; Escape ends it"};
const OptionSpec SAVE_STATE_OPTION{"--save-state", "FILE",
                                   "write the game state to FILE, in the runner's JSON format, when the "
                                   "program ends"};

namespace {

const OptionSpec* const OPTIONS[] = {
    &FULLSCREEN_OPTION, &SCALE_OPTION,      &RENDERER_OPTION, &MUTE_OPTION,   &LEVEL_OPTION,
    &LEFT_OPTION,       &RIGHT_OPTION,      &RECORD_OPTION,   &REPLAY_OPTION, &SAVE_STATE_OPTION,
    &HELP_OPTION,       &VERSION_OPTION,
};

constexpr const char* FOOTER =
    "Keys: left player d a s w (turn right, turn left, turn back, bite); right player\n"
    "the arrows Right Left Down Up; + faster, - slower; Escape asks whether to quit.\n";

}  // namespace

const ProgramSpec& desktopProgram() {
    static const ProgramSpec program{"vok-tirn", "", OPTIONS, FOOTER};
    return program;
}
