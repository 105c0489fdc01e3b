#include "options/web_options.h"

#include "options/desktop_options.h"
#include "options/runner_options.h"

namespace {

const OptionSpec* const OPTIONS[] = {
    &LEFT_OPTION, &RIGHT_OPTION, &LEVEL_OPTION, &VOLUME_OPTION, &MUTE_OPTION, &NO_PAUSE_ON_FOCUS_LOSS_OPTION,
    &TIME_OF_DAY_OPTION,
};

}  // namespace

const ProgramSpec& webProgram() {
    // The page gives a recording to replay as the one operand.
    static const ProgramSpec program{"vok-tirn page", "[RECORDING]", OPTIONS, ""};
    return program;
}
