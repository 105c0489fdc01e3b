// A recording read for playing back in the window: its start line's
// settings, its keys at their moments, and the moment it ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/host/key_queue.h"
#include "script/run_settings.h"

struct Replay {
    RunSettings settings;
    std::vector<TimedKey> keys;
    HostTime end;
    std::optional<std::string> versionNote;  // made by another version, with computer players
};

// The whole file checked first: nothing, with "FILE: line N: what is wrong"
// (or why the file cannot be read) in error, when it is no recording.
std::optional<Replay> loadReplay(const std::string& path, std::string& error);
