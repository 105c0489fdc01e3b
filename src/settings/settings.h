// The player's settings: every option that is a setting, the players' keys and
// their gamepads, as the settings file and the command line give them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "computer/player_kind.h"
#include "options/option_table.h"
#include "platform/desktop/desktop_host.h"

// Network play as the settings give it, the values as written ("": none).
struct NetworkSettings {
    std::string host, join, inputDelay;
};

struct Settings {
    DesktopOptions desktop;
    NetworkSettings network;
    int level = 1;
    std::array<PlayerKind, 2> players{PlayerKind::HUMAN, PlayerKind::HUMAN};  // left, right
};

// Sets the option's setting from a value as the settings file writes it ("yes"
// or "no" for a switch). Nothing when it is set, else what the value needs, as
// "needs a whole number from 1 to 16".
std::optional<std::string> setOption(Settings& settings, const OptionSpec& option, std::string_view value);

// The option's setting as the settings file writes it; nothing when it is left
// to the program (the scale that fits the desktop).
std::optional<std::string> optionValue(const Settings& settings, const OptionSpec& option);

// A key as the settings file names it: SDL's name of the key, but Semicolon
// for the one SDL names ";", which the file would read as a comment; and back,
// SDL_SCANCODE_UNKNOWN for a name of no key.
std::string keyNameInSettings(SDL_Scancode key);
SDL_Scancode keyOfSettingsName(const std::string& name);

// The keys that keep their own job and cannot be a player's: the quit
// dialog's, fullscreen and pause.
bool keyHasItsOwnJob(SDL_Scancode key);

// Where the settings are read from when --config names no file:
// $XDG_CONFIG_HOME/vok-tirn/settings.ini, else ~/.config/vok-tirn/settings.ini;
// "" when neither variable is set.
std::string defaultSettingsPath();

// Reads the file over the settings. A missing file is an error only when
// mustExist; anything wrong is "FILE:LINE: what" in error.
bool readSettingsFile(const std::string& path, bool mustExist, Settings& settings, std::string& error);

// The settings as a commented settings file.
std::string settingsText(const Settings& settings);

// Sets the settings that the command line gives, in order, over those of the
// file; nothing, or what is wrong ("--scale needs a whole number from 1 to 16").
std::optional<std::string> setFromCommandLine(Settings& settings, const CommandLine& line);
