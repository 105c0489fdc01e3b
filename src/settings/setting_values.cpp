#include <algorithm>
#include <string>

#include "maze/game_state.h"
#include "options/desktop_options.h"
#include "options/runner_options.h"
#include "platform/desktop/key_map.h"
#include "platform/desktop/presentation.h"
#include "settings/settings.h"

namespace {

constexpr long MAX_SCALE = 16;
constexpr long MAX_VOLUME = 100;

std::optional<bool> yesOrNo(std::string_view value) {
    if (value == "yes" || value == "true") return true;
    if (value == "no" || value == "false") return false;
    return std::nullopt;
}

const char* yesNo(bool value) { return value ? "yes" : "no"; }

struct Number {
    long low, high;
    int* setting;
};

}  // namespace

std::optional<std::string> setOption(Settings& settings, const OptionSpec& option, std::string_view value) {
    DesktopOptions& desktop = settings.desktop;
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
    if (&option == &RENDERER_OPTION) {
        const auto renderer = rendererChoiceNamed(value);
        if (!renderer) return "takes auto, gpu or software";
        desktop.window.renderer = *renderer;
        return std::nullopt;
    }
    if (&option == &LEFT_OPTION || &option == &RIGHT_OPTION) {
        const auto kind = playerKindNamed(value);
        if (!kind) return "takes human, wanderer, eater or hunter";
        settings.players[&option == &LEFT_OPTION ? 0 : 1] = *kind;
        return std::nullopt;
    }
    const Number number = &option == &SCALE_OPTION    ? Number{1, MAX_SCALE, &desktop.window.scale}
                          : &option == &VOLUME_OPTION ? Number{0, MAX_VOLUME, &desktop.volume}
                                                      : Number{1, MAX_LEVEL, &settings.level};
    const auto n = wholeNumberIn(value, number.low, number.high);
    if (!n) return "needs a whole number from " + std::to_string(number.low) + " to " + std::to_string(number.high);
    *number.setting = static_cast<int>(*n);
    return std::nullopt;
}

std::optional<std::string> optionValue(const Settings& settings, const OptionSpec& option) {
    const DesktopOptions& desktop = settings.desktop;
    if (&option == &FULLSCREEN_OPTION) return yesNo(desktop.window.fullscreen);
    if (&option == &MUTE_OPTION) return yesNo(desktop.mute);
    if (&option == &NO_PAUSE_ON_FOCUS_LOSS_OPTION) return yesNo(!desktop.pauseOnFocusLoss);
    if (&option == &SCALE_OPTION) {
        if (desktop.window.scale == 0) return std::nullopt;
        return std::to_string(desktop.window.scale);
    }
    if (&option == &VOLUME_OPTION) return std::to_string(desktop.volume);
    if (&option == &RENDERER_OPTION) return std::string(rendererChoiceName(desktop.window.renderer));
    if (&option == &LEFT_OPTION) return std::string(playerKindName(settings.players[0]));
    if (&option == &RIGHT_OPTION) return std::string(playerKindName(settings.players[1]));
    return std::to_string(settings.level);
}

namespace {

constexpr const char* SEMICOLON_NAME = "Semicolon";

}  // namespace

std::string keyNameInSettings(SDL_Scancode key) {
    return key == SDL_SCANCODE_SEMICOLON ? SEMICOLON_NAME : SDL_GetScancodeName(key);
}

SDL_Scancode keyOfSettingsName(const std::string& name) {
    if (SDL_strcasecmp(name.c_str(), SEMICOLON_NAME) == 0) return SDL_SCANCODE_SEMICOLON;
    return SDL_GetScancodeFromName(name.c_str());
}

bool keyHasItsOwnJob(SDL_Scancode key) {
    return key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_F11 || isEnterKey(key) || isPauseKey(key);
}

std::optional<std::string> setFromCommandLine(Settings& settings, const CommandLine& line) {
    for (const auto& [option, value] : line.given) {
        const auto settingOptions = desktopSettingOptions();
        if (std::find(settingOptions.begin(), settingOptions.end(), option) == settingOptions.end()) continue;
        // A switch on the command line is the setting "yes".
        if (auto needs = setOption(settings, *option, option->value.empty() ? "yes" : value))
            return std::string(option->name) + " " + *needs;
    }
    return std::nullopt;
}
