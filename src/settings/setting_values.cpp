/*
 * Moves settings between their text and their fields: setOption parses and stores, optionValue
 * writes back the same form, and setFromCommandLine feeds the command line's options through
 * setOption. Options are told apart by the address of their OptionSpec, so a copy of one would not
 * be recognised. Both directions end in a fall-through to the level, so a new option needs its own
 * branch in each of them.
 */
#include <algorithm>
#include <string>

#include "network/network_role.h"
#include "options/desktop_options.h"
#include "options/network_options.h"
#include "options/runner_options.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/presentation.h"
#include "settings/settings.h"

namespace {

// The match is exact and in lower case: "Yes" or an empty value gives nothing, which setOption
// turns into a refusal.
std::optional<bool> yesOrNo(std::string_view value) {
    if (value == "yes" || value == "true") return true;
    if (value == "no" || value == "false") return false;
    return std::nullopt;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

// Whatever is not the left option counts as right, so callers test for the two options first.
int16_t sideOf(const OptionSpec& option) { return &option == &LEFT_OPTION ? LEFT_PLAYER : RIGHT_PLAYER; }

}  // namespace

// Each branch checks the value before it stores anything, so a refused value leaves the settings
// as they were.
std::optional<std::string> setOption(Settings& settings, const OptionSpec& option, std::string_view value) {
    DesktopOptions& desktop = settings.desktop;
    // Points at the field a switch sets, or at nothing for an option of another kind. The focus
    // option is worded the other way round from its field, so its value is inverted: "yes" stores
    // false in pauseOnFocusLoss.
    bool* const switched = &option == &FULLSCREEN_OPTION               ? &desktop.window.fullscreen
                           : &option == &MUTE_OPTION                   ? &desktop.mute
                           : &option == &NO_PAUSE_ON_FOCUS_LOSS_OPTION ? &desktop.pauseOnFocusLoss
                                                                       : nullptr;
    if (switched) {
        const auto on = yesOrNo(value);
        if (!on) return "needs yes or no";
        *switched = &option == &NO_PAUSE_ON_FOCUS_LOSS_OPTION ? !*on : *on;
        return std::nullopt;
    }
    if (&option == &HOST_OPTION || &option == &JOIN_OPTION || &option == &INPUT_DELAY_OPTION) {
        if (auto fault = networkValueFault(option, std::string(value))) return fault;
        // Setting a host clears join and the reverse, so a host from the file gives way to a
        // --join on the command line. The input delay is carried over in both cases.
        NetworkSettings& network = settings.network;
        // Hosting and joining exclude each other: the later given wins.
        if (&option == &HOST_OPTION) network = {std::string(value), "", network.inputDelay};
        else if (&option == &JOIN_OPTION) network = {"", std::string(value), network.inputDelay};
        else network.inputDelay = value;
        return std::nullopt;
    }
    // Has to precede the conversions below, whose results are cast and stored without another
    // check.
    if (auto fault = valueFault(option, value)) return fault;
    if (&option == &RENDERER_OPTION) {
        // The choice's position becomes the enumerator, and optionValue indexes the choices with
        // it again. The choices must therefore stand in the order of RendererChoice.
        desktop.window.renderer = static_cast<RendererChoice>(choiceOf(option, value));
    } else if (&option == &LEFT_OPTION || &option == &RIGHT_OPTION) {
        settings.players[static_cast<std::size_t>(sideOf(option))] = static_cast<PlayerKind>(choiceOf(option, value));
    } else {
        int& number = &option == &SCALE_OPTION    ? desktop.window.scale
                      : &option == &VOLUME_OPTION ? desktop.volume
                                                  : settings.level;
        number = static_cast<int>(wholeNumberOf(option, value));
    }
    return std::nullopt;
}

std::optional<std::string> optionValue(const Settings& settings, const OptionSpec& option) {
    const DesktopOptions& desktop = settings.desktop;
    const NetworkSettings& network = settings.network;
    // These three are kept as written, so they go back unchanged; an empty one counts as not set.
    for (const auto& [networkOption, value] : {std::pair{&HOST_OPTION, &network.host}, {&JOIN_OPTION, &network.join},
                                               {&INPUT_DELAY_OPTION, &network.inputDelay}})
        if (&option == networkOption) return value->empty() ? std::nullopt : std::optional<std::string>(*value);
    if (&option == &FULLSCREEN_OPTION) return yesNo(desktop.window.fullscreen);
    if (&option == &MUTE_OPTION) return yesNo(desktop.mute);
    // Inverted again, to match setOption.
    if (&option == &NO_PAUSE_ON_FOCUS_LOSS_OPTION) return yesNo(!desktop.pauseOnFocusLoss);
    if (&option == &SCALE_OPTION) {
        // 0 marks a scale left to the program, so no number is given for it.
        if (desktop.window.scale == 0) return std::nullopt;
        return std::to_string(desktop.window.scale);
    }
    if (&option == &VOLUME_OPTION) return std::to_string(desktop.volume);
    if (&option == &RENDERER_OPTION)
        return std::string(option.rule.choices[static_cast<std::size_t>(desktop.window.renderer)]);
    if (&option == &LEFT_OPTION || &option == &RIGHT_OPTION)
        return std::string(playerKindName(settings.players[static_cast<std::size_t>(sideOf(option))]));
    // The level is what remains once the other options have been tested.
    return std::to_string(settings.level);
}

namespace {

constexpr const char* SEMICOLON_NAME = "Semicolon";

}  // namespace

std::string keyNameInSettings(SDL_Scancode key) {
    return key == SDL_SCANCODE_SEMICOLON ? SEMICOLON_NAME : SDL_GetScancodeName(key);
}

SDL_Scancode keyOfSettingsName(const std::string& name) {
    // Upper and lower case are alike here, as they are in SDL's own lookup of names.
    if (SDL_strcasecmp(name.c_str(), SEMICOLON_NAME) == 0) return SDL_SCANCODE_SEMICOLON;
    return SDL_GetScancodeFromName(name.c_str());
}

bool keyHasItsOwnJob(SDL_Scancode key) {
    return key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_F11 || isEnterKey(key) || isPauseKey(key);
}

std::optional<std::string> setFromCommandLine(Settings& settings, const CommandLine& line) {
    // Goes in the order given, so a later value replaces an earlier one: scale 2 and then scale 3
    // leaves 3. The first fault ends the loop, with the options before it already set.
    for (const auto& [option, value] : line.given) {
        const auto settingOptions = desktopSettingOptions();
        // Options that are not settings, such as those for recording or replaying, are passed over
        // without a fault.
        if (std::find(settingOptions.begin(), settingOptions.end(), option) == settingOptions.end()) continue;
        // A switch on the command line is the setting "yes".
        if (auto needs = setOption(settings, *option, option->value.empty() ? "yes" : value))
            return std::string(option->name) + " " + *needs;
    }
    return std::nullopt;
}
