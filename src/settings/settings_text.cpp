/*
 * Builds the text of a settings file that holds the given settings, and returns it as one string.
 * settingsText appends an introduction, then the [options], [keys] and [pads] sections, with the
 * mappings line last, under [pads]. The explanations go through comment, which wraps them, and
 * padValue turns a player's pad choice into a word or a GUID.
 */
#include "options/desktop_options.h"
#include "settings/settings.h"

namespace {

constexpr std::size_t WIDTH = 80;

// Text as "# " comment lines of at most 80 columns.
std::string comment(std::string_view text) {
    std::string out, line = "#";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view word = text.substr(0, end);
        // The last word has no space after it, so end + 1 would pass the end of the view; min
        // stops at its size.
        text.remove_prefix(std::min(end + 1, text.size()));
        // The 1 is the space before the word: at 75 columns a word of 4 still fits (80), one of 5
        // starts a new line. A bare "#" is never flushed, so an overlong word stays whole.
        if (line.size() > 1 && line.size() + 1 + word.size() > WIDTH) {
            out += line + "\n";
            line = "#";
        }
        line.append(" ").append(word);
    }
    return out + line + "\n";
}

std::string padValue(const PadChoice& choice) {
    if (choice.kind == PadChoice::NEXT) return "auto";
    if (choice.kind == PadChoice::NONE) return "none";
    // 32 hex digits and the terminating null.
    char guid[33];
    SDL_JoystickGetGUIDString(sdlGuidOf(choice.make), guid, sizeof guid);
    return guid;
}

}  // namespace

std::string settingsText(const Settings& settings) {
    std::string out = comment(
        "The settings of vok-tirn. It reads them from $XDG_CONFIG_HOME/vok-tirn/settings.ini (without "
        "XDG_CONFIG_HOME, from ~/.config/vok-tirn/settings.ini), or from the file that --config names; options "
        "on the command line override them. The game never writes this file.");
    out += "\n[options]\n";
    for (const OptionSpec* option : desktopSettingOptions()) {
        out += comment(option->summary);
        const std::string name(option->name.substr(2));
        const auto value = optionValue(settings, *option);
        // An option without a value is written commented out, with its placeholder after the
        // equals sign.
        out += value ? name + " = " + *value + "\n" : "#" + name + " = " + std::string(option->value) + "\n";
    }
    out += "\n[keys]\n";
    out += comment(
        "The physical key of each player's commands, named as SDL names the key at that place on a US keyboard "
        "(W, Up, Keypad 8, Left Shift): it gives the command whatever the layout, Caps Lock or Shift.");
    for (std::size_t row = 0; row < PLAYER_COMMAND_COUNT; ++row)
        out += commandSettingName(PLAYER_COMMANDS[row]) + " = " +
               keyNameInSettings(settings.desktop.keys[row]) + "\n";
    out += "\n[pads]\n";
    out += comment(
        "The gamepad of each player: auto (the next one attached that no one has, in the order attached), none, "
        "or the first one attached of a make, by its GUID (vok-tirn names the GUID of each pad attached).");
    for (int16_t player = 0; player < PLAYER_COUNT; ++player)
        out += std::string(PLAYER_SIDES[player]) + " = " + padValue(settings.desktop.pads[player]) + "\n";
    out += comment("A file of SDL gamepad mappings, added to SDL's own and to those SDL_GAMECONTROLLERCONFIG_FILE names.");
    const std::string& mappings = settings.desktop.padMappingsFile;
    out += mappings.empty() ? "#mappings = FILE\n" : "mappings = " + mappings + "\n";
    return out;
}
