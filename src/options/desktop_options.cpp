/*
 * Defines the desktop game's own command-line options and gathers them, with those shared from
 * other files, into two tables. OPTIONS is what desktopProgram describes, together with a help
 * footer built from the players' command table; SETTING_OPTIONS is the part of it that
 * desktopSettingOptions offers as settings. An option defined here has no place in the program
 * until a table points to it.
 */
#include "options/desktop_options.h"

#include <string>

#include "options/network_options.h"
#include "options/runner_options.h"
#include "platform/player_commands.h"

// A const at namespace scope is private to its file by default; the extern declarations in the
// header make these visible to others.
const OptionSpec FULLSCREEN_OPTION{"--fullscreen", "",
                                   "start on the whole screen; F11 or Alt+Enter switch at any time"};
namespace {

// In the order of the desktop's renderer choices.
constexpr std::string_view RENDERERS[] = {"auto", "gpu", "software"};

}  // namespace

// The rule's 1 and 16 are the limits that the text states, so the two must change together. A
// scale of 2 means a window of 1280 × 960.
const OptionSpec SCALE_OPTION{"--scale", "N",
                              "open the window at N × 640 × 480 (1 to 16), at most the largest whole number "
                              "that fits the desktop; without it, that largest one",
                              {ValueRule::WHOLE_NUMBER, 1, 16}};
// The words in the value text repeat RENDERERS, which the rule refers to; a new choice has to go
// into both.
const OptionSpec RENDERER_OPTION{"--renderer", "auto|gpu|software",
                                 "how the picture reaches the window: gpu through the graphics card, software "
                                 "without OpenGL; auto (the default) takes gpu only where a graphics card drives "
                                 "the display",
                                 {ValueRule::CHOICE, 0, 0, RENDERERS}};
const OptionSpec MUTE_OPTION{"--mute", "", "no sound; the tunes still take their time"};
const OptionSpec RECORD_OPTION{"--record", FILE_VALUE,
                               "write the game to FILE as it is played, as a script that vok-tirn-headless "
                               "replays to the same states"};
const OptionSpec REPLAY_OPTION{"--replay", FILE_VALUE,
                               "play the recording in FILE in the window, in real time; Escape ends it"};
const OptionSpec SAVE_STATE_OPTION{"--save-state", FILE_VALUE,
                                   "write the game state to FILE, in the runner's JSON format, when the "
                                   "program ends"};
const OptionSpec VOLUME_OPTION{"--volume", "N", "the level of the sound, 0 (silent) to 100 (default 50)",
                               {ValueRule::WHOLE_NUMBER, 0, 100}};
const OptionSpec NO_PAUSE_ON_FOCUS_LOSS_OPTION{
    "--no-pause-on-focus-loss", "", "play on while the window is in the background or minimised"};
const OptionSpec CONFIG_OPTION{"--config", FILE_VALUE,
                               "read the settings from FILE, not from $XDG_CONFIG_HOME/vok-tirn/settings.ini"};
const OptionSpec PRINT_SETTINGS_OPTION{"--print-settings", "",
                                       "print the settings in force as a commented settings file and exit"};

namespace {

// Holds addresses only, so it does not matter whether the options defined in other files are
// initialised before it.
const OptionSpec* const OPTIONS[] = {
    &FULLSCREEN_OPTION, &SCALE_OPTION,   &RENDERER_OPTION,   &MUTE_OPTION,   &VOLUME_OPTION,
    &LEVEL_OPTION,      &NO_PAUSE_ON_FOCUS_LOSS_OPTION,      &LEFT_OPTION,   &RIGHT_OPTION,
    &HOST_OPTION,       &JOIN_OPTION,   &INPUT_DELAY_OPTION,
    &CONFIG_OPTION,     &PRINT_SETTINGS_OPTION, &RECORD_OPTION, &REPLAY_OPTION, &SAVE_STATE_OPTION,
    &HELP_OPTION,       &VERSION_OPTION,
};

// OPTIONS without those that concern a single run: the settings file and its printing, recording,
// replay, the saved state, help and version. An option's name doubles as its key in the settings
// file, so renaming one changes that file's format too.
const OptionSpec* const SETTING_OPTIONS[] = {
    &FULLSCREEN_OPTION, &SCALE_OPTION, &RENDERER_OPTION, &MUTE_OPTION,  &VOLUME_OPTION,
    &LEVEL_OPTION,      &NO_PAUSE_ON_FOCUS_LOSS_OPTION,     &LEFT_OPTION, &RIGHT_OPTION,
    &HOST_OPTION,       &JOIN_OPTION,  &INPUT_DELAY_OPTION,
};

// Each player's keys and what they do, from the players' command table.
std::string helpFooter() {
    std::string keys = "Keys:", commands;
    // Goes through the whole table once for each player, so the rows of different players may be
    // mixed. The words are collected from player 0 alone and listed once, after all keys; they
    // match the other player's keys only if both players' rows give the commands in the same
    // order.
    for (int16_t player = 0; player < PLAYER_COUNT; ++player) {
        keys.append(player == 0 ? " " : "; ").append(PLAYER_SIDES[player]).append(" player");
        bool first = true;
        for (const PlayerCommandRow& row : PLAYER_COMMANDS) {
            if (row.player != player) continue;
            keys.append(first ? " " : ", ").append(row.keyName);
            first = false;
            if (player == 0) commands.append(commands.empty() ? "" : ", ").append(row.words);
        }
    }
    return wrappedText(keys + " (" + commands +
                       "); + faster, - slower; Escape asks whether to quit; Pause or F10 pauses. Gamepads: d-pad "
                       "or stick to turn, south button to bite.");
}

}  // namespace

// Both statics are made at the first call, footer first because program is built from it, and both
// last until the program ends, so the reference returned stays valid.
const ProgramSpec& desktopProgram() {
    static const std::string footer = helpFooter();
    static const ProgramSpec program{"vok-tirn", "", OPTIONS, footer};
    return program;
}

std::span<const OptionSpec* const> desktopSettingOptions() { return SETTING_OPTIONS; }
