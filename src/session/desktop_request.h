// What the desktop program's command line asks for: help, the version, the
// settings printed, or a game with its settings (the settings file's and the
// command line's over them), a recording to replay or one to make, and a
// state to save.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "network/network_role.h"
#include "recording/replay.h"
#include "script/run_settings.h"
#include "settings/settings.h"

struct DesktopRequest {
    enum Action { PLAY, SHOW_HELP, SHOW_VERSION, PRINT_SETTINGS };
    Action action = PLAY;
    Settings settings;
    RunSettings run;  // what decides the game: the settings', or the replay's start line
    std::optional<Replay> replay;
    NetworkRole network;  // alone, or hosting or joining a game over the network
    std::string recordPath, savePath;  // "": none
};

// The request, every file it names read and checked; nothing, with what is
// wrong, when it is no request. usage then tells whether the command line
// itself is at fault (the help follows the message).
std::optional<DesktopRequest> desktopRequest(std::span<char* const> arguments, std::string& error, bool& usage);
